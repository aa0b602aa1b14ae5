// Base64.cpp: standard Base64 bit layout over the program's own alphabet.
#include "rsa/Base64.h"

#include "common/Exception.h"

#include <array>
#include <cstdint>

namespace {

constexpr auto kValues = Base64Values(Base64Alphabet);

char Symbol(std::uint32_t sixBits)
{
    return Base64Alphabet[sixBits & 0x3F];
}

} // namespace

int Base64CharValue(char Character)
{
    const int value = kValues[static_cast<unsigned char>(Character)];
    if (value < 0)
        throw EConvertError(kBase64InvalidCharacter);
    return value;
}

void AppendBase64(std::string& Text, std::string_view Bytes)
{
    Text.reserve(Text.size() + (Bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= Bytes.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint8_t>(Bytes[i]) << 16 |
                                    static_cast<std::uint8_t>(Bytes[i + 1]) << 8 |
                                    static_cast<std::uint8_t>(Bytes[i + 2]);
        Text += Symbol(group >> 18);
        Text += Symbol(group >> 12);
        Text += Symbol(group >> 6);
        Text += Symbol(group);
    }
    // One or two bytes left give two or three characters, their missing low bits zero.
    const std::size_t left = Bytes.size() - i;
    if (left > 0) {
        const std::uint32_t group =
            static_cast<std::uint8_t>(Bytes[i]) << 16 | (left == 2 ? static_cast<std::uint8_t>(Bytes[i + 1]) << 8 : 0);
        Text += Symbol(group >> 18);
        Text += Symbol(group >> 12);
        if (left == 2)
            Text += Symbol(group >> 6);
    }
}

std::string EncodeBase64(std::string_view Bytes)
{
    std::string text;
    AppendBase64(text, Bytes);
    return text;
}

namespace {

// The bytes have the room of the whole text from the start, so no shorter copy is left behind.
template <class TBytes>
TBytes Decode(std::string_view Text)
{
    TBytes bytes;
    bytes.reserve(Text.size() / 4 * 3 + 2);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto value = static_cast<std::uint32_t>(Base64CharValue(Text[i]));
        // Each character after the first of a group completes one byte; bits left over at the end are ignored.
        switch (i % 4) {
        case 1: bytes += static_cast<char>(previous << 2 | value >> 4); break;
        case 2: bytes += static_cast<char>((previous << 4 | value >> 2) & 0xFF); break;
        case 3: bytes += static_cast<char>((previous << 6 | value) & 0xFF); break;
        }
        previous = value;
    }
    return bytes;
}

} // namespace

std::string DecodeBase64(std::string_view Text)
{
    return Decode<std::string>(Text);
}

TSecretBytes DecodeSecretBase64(std::string_view Text)
{
    return Decode<TSecretBytes>(Text);
}
