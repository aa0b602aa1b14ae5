#pragma once
// The Base64 variant in which keys, signatures and cipher texts are written: its own alphabet,
// no padding characters, no line breaks. Texts and byte strings are single-byte strings.
#include "common/SecureWipe.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view Base64Alphabet = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr const char* kBase64InvalidCharacter = "Error converting from Base64 - invalid character";

// Each byte's place in Alphabet, or -1: a 64-letter alphabet read backwards, at compile time.
constexpr std::array<std::int8_t, 256> Base64Values(std::string_view Alphabet)
{
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        values[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}

std::string EncodeBase64(std::string_view Bytes);
// Appends the text of Bytes to Text, in place when Text already has the room.
void AppendBase64(std::string& Text, std::string_view Bytes);

// Throws EConvertError(kBase64InvalidCharacter) at the first character outside the alphabet.
std::string DecodeBase64(std::string_view Text);
// The same, for the parts of key texts: the bytes are wiped when they go.
TSecretBytes DecodeSecretBase64(std::string_view Text);

// The value 0..63 of an alphabet character; throws like DecodeBase64 for any other.
int Base64CharValue(char Character);
