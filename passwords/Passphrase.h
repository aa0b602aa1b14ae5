#pragma once
// Passphrases: words drawn uniformly from a list, joined by a separator. Words, separators and
// passphrases are UTF-8; PassphraseToCp1251 gives the bytes the rest of the program takes.
#include "common/SecureWipe.h"
#include "passwords/PasswordGenerator.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A user's list needs this many distinct words; under kUserListAdvised a warning is due.
inline constexpr std::size_t kUserListMinimum = 1000;
inline constexpr std::size_t kUserListAdvised = 4000;

// The words of a list file: one word a line (LF or CR LF, surrounding blanks and empty lines ignored),
// each kept once, in the order first met. Throws Exception when the file cannot be read, is not UTF-8,
// or holds fewer than kUserListMinimum distinct words.
class TPassphraseList
{
public:
    static TPassphraseList FromFile(const std::string& Path);
    [[nodiscard]] std::span<const std::string_view> Words() const { return m_views; }

private:
    std::vector<std::string> m_words;
    std::vector<std::string_view> m_views; // over m_words
};

struct TPassphraseSettings
{
    int Words = 6;
    std::string Separator = "-";
    bool Capitalise = false; // the first letter of every word as a capital: a-z, а-я, ѐ-џ (і, ї, є) and ґ
    bool Number = false;     // one digit 0-9 appended to one word; the word and the digit drawn uniformly
};

// Draws Settings.Words (at least 1) words from List (at least one word) with Draw, each uniformly and independently,
// then, with Number, the word that takes the digit and then the digit.
TSecretBytes GeneratePassphrase(std::span<const std::string_view> List, const TPassphraseSettings& Settings,
                                const TDraw& Draw);

// Bits of the draw: Words × log2(ListSize), plus log2(Words) + log2(10) for the number. The separator and
// the capitals are fixed by the settings and add nothing.
double PassphraseEntropy(std::size_t ListSize, const TPassphraseSettings& Settings);

// The passphrase as Windows-1251 bytes, for the dictionary check and the strength estimate; throws
// EConvertError when a character has no such byte (every built-in word has one).
TSecretBytes PassphraseToCp1251(std::string_view Passphrase);
