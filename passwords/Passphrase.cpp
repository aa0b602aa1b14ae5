// Passphrase.cpp: the draw, its entropy, capitals in UTF-8 and the user's list files.
#include "passwords/Passphrase.h"

#include "common/Cp1251.h"
#include "common/Exception.h"
#include "common/FileErrorText.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <unordered_set>

namespace {

constexpr std::uint32_t kDigits = 10;

// The capital of a small letter with a two-byte UTF-8 code, or the letter itself.
char32_t CapitalOf(char32_t Letter)
{
    if (Letter >= U'а' && Letter <= U'я')
        return Letter - 0x20;
    if (Letter >= U'ѐ' && Letter <= U'џ')
        return Letter - 0x50;
    if (Letter == U'ґ')
        return U'Ґ';
    return Letter;
}

void AppendWord(TSecretBytes& Out, std::string_view Word, bool Capitalise)
{
    if (!Capitalise || Word.empty()) {
        Out += Word;
        return;
    }
    const auto first = static_cast<unsigned char>(Word[0]);
    if (first >= 'a' && first <= 'z') {
        Out += static_cast<char>(first - 'a' + 'A');
        Out += Word.substr(1);
        return;
    }
    // Every letter that has a capital here is two bytes long: 110xxxxx 10xxxxxx.
    if ((first & 0xE0) != 0xC0 || Word.size() < 2) {
        Out += Word;
        return;
    }
    const char32_t letter = (char32_t{first} & 0x1F) << 6 | (static_cast<unsigned char>(Word[1]) & 0x3F);
    const char32_t capital = CapitalOf(letter);
    Out += static_cast<char>(0xC0 | capital >> 6);
    Out += static_cast<char>(0x80 | (capital & 0x3F));
    Out += Word.substr(2);
}

std::string_view Trimmed(std::string_view Line)
{
    constexpr std::string_view kBlanks = " \t\r";
    const auto begin = Line.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return {};
    return Line.substr(begin, Line.find_last_not_of(kBlanks) - begin + 1);
}

} // namespace

TPassphraseList TPassphraseList::FromFile(const std::string& Path)
{
    std::ifstream file(Path, std::ios::binary);
    if (!file)
        ThrowSystemFileError("Cannot open file", Path, errno);
    TPassphraseList list;
    std::unordered_set<std::string> seen;
    std::string line;
    for (std::size_t number = 1; std::getline(file, line); ++number) {
        const std::string_view word = Trimmed(line);
        if (word.empty())
            continue;
        if (!IsUtf8(word))
            throw Exception("Word list \"" + Path + "\", line " + std::to_string(number) + ": not UTF-8 text");
        if (seen.emplace(word).second)
            list.m_words.emplace_back(word);
    }
    if (file.bad())
        ThrowReadError(Path, errno);
    if (list.m_words.size() < kUserListMinimum)
        throw Exception("Word list \"" + Path + "\" has " + std::to_string(list.m_words.size()) +
                        " distinct words; a passphrase list needs at least " + std::to_string(kUserListMinimum));
    list.m_views.assign(list.m_words.begin(), list.m_words.end());
    return list;
}

TSecretBytes GeneratePassphrase(std::span<const std::string_view> List, const TPassphraseSettings& Settings,
                                const TDraw& Draw)
{
    const auto words = static_cast<std::uint32_t>(Settings.Words);
    std::vector<std::uint32_t> drawn(words);
    for (auto& index : drawn)
        index = Draw(static_cast<std::uint32_t>(List.size()));
    const std::uint32_t numbered = Settings.Number ? Draw(words) : words;
    const char digit = Settings.Number ? static_cast<char>('0' + Draw(kDigits)) : '\0';

    // Room for the whole passphrase at once: a growing buffer would leave shorter copies behind.
    std::size_t length = Settings.Separator.size() * (words > 0 ? words - 1 : 0) + (Settings.Number ? 1 : 0);
    for (const auto index : drawn)
        length += List[index].size();
    TSecretBytes passphrase;
    passphrase.reserve(length);
    for (std::uint32_t i = 0; i < words; ++i) {
        if (i > 0)
            passphrase += Settings.Separator;
        AppendWord(passphrase, List[drawn[i]], Settings.Capitalise);
        if (i == numbered)
            passphrase += digit;
    }
    SecureWipe(drawn.data(), drawn.size() * sizeof(drawn[0]));
    return passphrase;
}

double PassphraseEntropy(std::size_t ListSize, const TPassphraseSettings& Settings)
{
    double bits = Settings.Words * std::log2(static_cast<double>(ListSize));
    if (Settings.Number)
        bits += std::log2(static_cast<double>(Settings.Words)) + std::log2(double{kDigits});
    return bits;
}

TSecretBytes PassphraseToCp1251(std::string_view Passphrase)
{
    return SecretUtf8ToCp1251(Passphrase);
}
