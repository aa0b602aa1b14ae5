// StrengthEstimate.cpp: zxcvbn reads one byte as one character, so it is given the Windows-1251
// bytes (UTF-8 would count every Cyrillic letter twice) and, for Cyrillic, the keys that type them.
#include "passwords/StrengthEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <zxcvbn.h>

namespace {

// log2 of 10^3, 10^6, 10^8 and 10^10 guesses: where each level above the first begins.
constexpr double kLevelBits[] = {9.965784284662087, 19.931568569324174, 26.575424759098897, 33.219280948873624};

constexpr std::string_view kLevelTexts[] = {"дуже слабкий", "слабкий", "середній", "надійний", "дуже надійний"};

// The Latin key of each Cyrillic letter on the Ukrainian and Russian layouts (0 for other bytes).
constexpr std::array<char, 256> LatinKeyTable()
{
    std::array<char, 256> table{};
    // а б в г д е ж з и й к л м н о п р с т у ф х ц ч ш щ ъ ы ь э ю я
    constexpr char kSmall[] = "f,dult;pbqrkvyjghcnea[wxio]sm'.z";
    constexpr char kCapital[] = "F<DULT:PBQRKVYJGHCNEA{WXIO}SM\">Z";
    for (int letter = 0; letter < 32; ++letter) {
        table[0xE0 + letter] = kSmall[letter];
        table[0xC0 + letter] = kCapital[letter];
    }
    table[0xB3] = 's'; // і
    table[0xB2] = 'S';
    table[0xBF] = ']'; // ї
    table[0xAF] = '}';
    table[0xBA] = '\''; // є
    table[0xAA] = '"';
    table[0xB8] = '`'; // ё
    table[0xA8] = '~';
    table[0xB4] = '`'; // ґ
    table[0xA5] = '~';
    return table;
}

constexpr std::array<char, 256> kLatinKey = LatinKeyTable();

// Text as typed on the Latin layout; false when it holds no Cyrillic letter.
bool ToLatinKeys(TSecretBytes& Text)
{
    bool changed = false;
    for (char& byte : Text)
        if (const char key = kLatinKey[static_cast<unsigned char>(byte)]) {
            byte = key;
            changed = true;
        }
    return changed;
}

double ZxcvbnBits(const TSecretBytes& Password, const std::vector<TSecretBytes>& UserWords)
{
    std::vector<const char*> words;
    words.reserve(UserWords.size() + 1);
    for (const TSecretBytes& word : UserWords)
        words.push_back(word.c_str());
    words.push_back(nullptr);
    return std::max(0.0, ZxcvbnMatch(Password.c_str(), words.data(), nullptr));
}

// A count and a unit that reads without plural endings.
std::string Duration(double Seconds)
{
    struct TUnit
    {
        double Seconds;
        const char* Name;
    };
    static constexpr TUnit kUnits[] = {{31557600, "р."}, {2629800, "міс."}, {86400, "дн."},
                                       {3600, "год"},    {60, "хв"},        {1, "с"}};
    if (Seconds < 1)
        return "< 1 с";
    if (Seconds >= 100 * kUnits[0].Seconds)
        return "> 100 р.";
    for (const TUnit& unit : kUnits)
        if (Seconds >= unit.Seconds)
            return "≈ " + std::to_string(std::lround(std::floor(Seconds / unit.Seconds))) + " " + unit.Name;
    return {};
}

} // namespace

TStrengthEstimate EstimateStrength(std::string_view Password, const std::vector<TSecretBytes>& UserWords)
{
    // zxcvbn reads up to the first zero byte; the bytes after it are not estimated.
    TSecretBytes password(Password);
    double bits = ZxcvbnBits(password, UserWords);
    if (ToLatinKeys(password)) {
        std::vector<TSecretBytes> keys;
        keys.reserve(UserWords.size());
        for (const TSecretBytes& word : UserWords)
            ToLatinKeys(keys.emplace_back(std::string_view(word)));
        bits = std::min(bits, ZxcvbnBits(password, keys));
    }
    TStrengthEstimate estimate;
    estimate.Bits = bits;
    estimate.Seconds = std::exp2(bits) / kGuessesPerSecond;
    estimate.Level = StrengthLevel(bits);
    return estimate;
}

TStrengthLevel StrengthLevel(double Bits)
{
    return static_cast<TStrengthLevel>(std::upper_bound(std::begin(kLevelBits), std::end(kLevelBits), Bits) -
                                       std::begin(kLevelBits));
}

std::string StrengthText(const TStrengthEstimate& Estimate)
{
    return "Оцінка: " + std::to_string(std::lround(Estimate.Bits)) + " біт, підбір " + Duration(Estimate.Seconds) +
           ", " + std::string(kLevelTexts[static_cast<int>(Estimate.Level)]);
}

double GeneratorEntropy(bool Lower, bool Upper, bool Digits, bool Special, std::string_view SpecialChars, int Length)
{
    Special = Special && !SpecialChars.empty();
    const bool letters = Lower || Upper;
    const int classes = int(Digits) + int(letters) + int(Special);
    if (classes == 0 || Length <= 0)
        return 0;
    // Each class is drawn with probability 1/classes, so a character's entropy is log2(classes) plus
    // the mean entropy within the classes.
    double within = 0;
    if (Digits)
        within += std::log2(10.0);
    if (letters)
        within += std::log2(Lower && Upper ? 52.0 : 26.0);
    if (Special) {
        std::map<char, int> times;
        for (const char c : SpecialChars)
            ++times[c];
        const double total = static_cast<double>(SpecialChars.size());
        for (const auto& [c, n] : times)
            within -= n / total * std::log2(n / total);
    }
    return Length * (std::log2(static_cast<double>(classes)) + within / classes);
}

std::string GeneratorEntropyText(double Bits)
{
    // Down, not to the nearest: a guarantee is not rounded up.
    return "Ентропія генератора: " + std::to_string(static_cast<long>(std::floor(Bits + 1e-9))) + " біт";
}
