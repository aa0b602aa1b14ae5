// StrengthEstimate.cpp: zxcvbn reads one byte as one character, so it is given the Windows-1251
// bytes (UTF-8 would count every Cyrillic letter twice) and, for Cyrillic, the keys that type them.
// zxcvbn folds only Latin letter case, so Cyrillic is folded here and its case allowed for here.
#include "passwords/StrengthEstimate.h"

#include "common/Cp1251.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <zxcvbn.h>

namespace {

// Where each level above the first begins, in bits (README, "Strength levels").
constexpr double kLevelBits[] = {40, 50, 65, 100};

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

bool IsCyrillicLetter(unsigned char Byte)
{
    return Byte >= 0x80 && kLatinKey[Byte] != 0;
}

// Cyrillic letters of Text to lower case, Latin ones left to zxcvbn; the bits their case added, as
// zxcvbn counts them for a word: one for a capital first letter or all capitals, otherwise the ways
// to place that many capitals (or small letters, whichever are fewer) among the letters.
double FoldCyrillic(TSecretBytes& Text)
{
    int upper = 0, lower = 0;
    bool firstUpper = false;
    for (char& byte : Text) {
        const auto code = static_cast<unsigned char>(byte);
        if (!IsCyrillicLetter(code))
            continue;
        const auto folded = static_cast<char>(Cp1251Lower(code));
        if (folded != byte) {
            firstUpper = firstUpper || upper + lower == 0;
            ++upper;
            byte = folded;
        } else
            ++lower;
    }
    if (upper == 0)
        return 0;
    if (lower == 0 || (upper == 1 && firstUpper))
        return 1;
    double ways = 0, choose = 1;
    const int letters = upper + lower;
    for (int i = 1; i <= std::min(upper, lower); ++i) {
        choose = choose * (letters - i + 1) / i;
        ways += choose;
    }
    return std::log2(ways);
}

// The common Ukrainian and Russian passwords and words, most likely first, in Windows-1251.
const std::vector<std::string>& CyrillicWords()
{
    static const std::vector<std::string> words = [] {
        static constexpr const char* kUtf8[] = {
#include "passwords/CyrillicWords.inc"
        };
        std::vector<std::string> bytes;
        for (const char* word : kUtf8)
            bytes.push_back(Utf8ToCp1251(word));
        return bytes;
    }();
    return words;
}

double ZxcvbnBits(const TSecretBytes& Password, const std::vector<TSecretBytes>& UserWords,
                  const std::vector<std::string>& KnownWords = {})
{
    std::vector<const char*> words;
    words.reserve(UserWords.size() + KnownWords.size() + 1);
    for (const TSecretBytes& word : UserWords)
        words.push_back(word.c_str());
    for (const std::string& word : KnownWords)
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

TStrengthEstimate EstimateStrength(std::string_view Password, const std::vector<TSecretBytes>& UserWords, bool Listed)
{
    // zxcvbn reads up to the first zero byte; the bytes after it are not estimated.
    TSecretBytes folded(Password);
    const double caseBits = FoldCyrillic(folded);
    std::vector<TSecretBytes> foldedWords;
    foldedWords.reserve(UserWords.size());
    for (const TSecretBytes& word : UserWords)
        FoldCyrillic(foldedWords.emplace_back(std::string_view(word)));
    double bits = ZxcvbnBits(folded, foldedWords, CyrillicWords()) + caseBits;
    TSecretBytes password(Password);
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
    estimate.OnlineSeconds = std::exp2(bits) / kOnlineGuessesPerSecond;
    estimate.Level = Listed ? TStrengthLevel::VeryWeak : StrengthLevel(bits);
    return estimate;
}

TStrengthLevel StrengthLevel(double Bits)
{
    return static_cast<TStrengthLevel>(std::upper_bound(std::begin(kLevelBits), std::end(kLevelBits), Bits) -
                                       std::begin(kLevelBits));
}

std::string StrengthText(const TStrengthEstimate& Estimate)
{
    return "Оцінка: " + std::to_string(std::lround(Estimate.Bits)) + " біт, підбір: офлайн " +
           Duration(Estimate.Seconds) + ", онлайн " + Duration(Estimate.OnlineSeconds) + ", " +
           std::string(kLevelTexts[static_cast<int>(Estimate.Level)]);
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
    return "Ентропія генератора: " + std::to_string(static_cast<long>(std::floor(Bits + 1e-9))) + " біт, " +
           std::string(kLevelTexts[static_cast<int>(StrengthLevel(Bits))]);
}
