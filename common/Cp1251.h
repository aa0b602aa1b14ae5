#pragma once
// Text as the program stores it (Windows-1251 bytes) and as widgets and terminals hold it (UTF-8).
#include "common/SecureWipe.h"

#include <array>
#include <string>
#include <string_view>

// Throws EConvertError for invalid UTF-8 or a character that has no Windows-1251 byte:
// nothing is ever replaced by '?'.
std::string Utf8ToCp1251(std::string_view Utf8);
// The same for a key or a password: the bytes are wiped when they go.
TSecretBytes SecretUtf8ToCp1251(std::string_view Utf8);

// Whether Text is well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view Text);

// Every byte has a character; the one unassigned byte 0x98 maps to U+0098 so that all bytes round-trip.
std::string Cp1251ToUtf8(std::string_view Bytes);

namespace Cp1251Detail {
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
inline constexpr std::array<unsigned char, 256> kLower = LowerTable();
} // namespace Cp1251Detail

// The small letter of a Windows-1251 capital (Latin and Cyrillic); any other byte is itself. Inline:
// word-list scans fold every byte of millions of lines.
inline unsigned char Cp1251Lower(unsigned char Byte)
{
    return Cp1251Detail::kLower[Byte];
}
