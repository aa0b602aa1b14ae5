// UserWords.cpp: every piece of the password of a few letters or more, folded to lower case, is a key
// of one table; a line is looked up there once, at the cost of hashing its bytes.
#include "passwords/UserWords.h"

#include <algorithm>
#include <array>

namespace {

// Shorter pieces are in nearly every password and in every list: they would tell nothing.
constexpr std::size_t kShortestWord = 3;
// The pieces of a longer password are not looked for past this many bytes: their number grows with
// the square of the length.
constexpr std::size_t kLongestSearched = 128;

constexpr std::array<unsigned char, 256> LowerTable()
{
    std::array<unsigned char, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    for (unsigned byte = 'A'; byte <= 'Z'; ++byte)
        table[byte] = static_cast<unsigned char>(byte + 32);
    for (unsigned byte = 0xC0; byte <= 0xDF; ++byte) // А..Я
        table[byte] = static_cast<unsigned char>(byte + 32);
    // The Cyrillic capitals outside that row, each with its small letter.
    constexpr unsigned char kPairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                                           {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                                           {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& pair : kPairs)
        table[pair[0]] = pair[1];
    return table;
}

constexpr std::array<unsigned char, 256> kLower = LowerTable();

} // namespace

unsigned char Cp1251Lower(unsigned char Byte)
{
    return kLower[Byte];
}

TUserWords::TUserWords(std::string_view Password)
    : m_password(Password)
    , m_folded(Password.substr(0, std::min(Password.size(), kLongestSearched)))
{
    for (char& byte : m_folded)
        byte = static_cast<char>(kLower[static_cast<unsigned char>(byte)]);
    const std::string_view folded(m_folded), spelled(m_password);
    bool foldedStarts[256] = {};
    for (std::size_t start = 0; start < folded.size(); ++start)
        for (std::size_t length = kShortestWord; start + length <= folded.size(); ++length) {
            std::vector<TSecretBytes>& forms = m_pieces[folded.substr(start, length)].Forms;
            const std::string_view form = spelled.substr(start, length);
            if (std::find(forms.begin(), forms.end(), form) == forms.end())
                forms.emplace_back(form);
            foldedStarts[static_cast<unsigned char>(folded[start])] = true;
        }
    // A line's first byte is tested as it stands, so a capital passes where its small letter does.
    for (unsigned byte = 0; byte < 256; ++byte)
        m_starts[byte] = foldedStarts[kLower[byte]];
    m_longest = m_folded.size();
}

void TUserWords::TakeLine(std::string_view Line)
{
    if (Line.size() < kShortestWord || Line.size() > m_longest)
        return;
    char folded[kLongestSearched];
    std::transform(Line.begin(), Line.end(), folded,
                   [](char Byte) { return static_cast<char>(kLower[static_cast<unsigned char>(Byte)]); });
    const auto piece = m_pieces.find(std::string_view(folded, Line.size()));
    if (piece == m_pieces.end() || piece->second.Taken)
        return;
    piece->second.Taken = true;
    for (const TSecretBytes& form : piece->second.Forms)
        m_words.emplace_back(std::string_view(form));
}

void TUserWords::TakeWholePassword()
{
    if (std::find(m_words.begin(), m_words.end(), m_password) == m_words.end())
        m_words.emplace(m_words.begin(), std::string_view(m_password));
}
