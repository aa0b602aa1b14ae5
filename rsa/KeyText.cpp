// KeyText.cpp: writing and reading the numbers of the key texts.
#include "rsa/KeyText.h"

#include "rsa/Base64.h"

namespace {

std::string KeyText(const TDigit* First, int FirstDigits, const TDigit* Second, int SecondDigits)
{
    const TSecretBytes first = KeyBytes(First, FirstDigits);
    const TSecretBytes second = KeyBytes(Second, SecondDigits);
    // Written in place with its whole room reserved: no part of it is left in a freed buffer.
    std::string text;
    // The reserve counts four characters for each started group of three bytes, so a 256-byte
    // number reserves (256 + 2) / 3 * 4 = 344 characters.
    text.reserve((first.size() + 2) / 3 * 4 + 1 + (second.size() + 2) / 3 * 4);
    AppendBase64(text, first);
    text += ':';
    AppendBase64(text, second);
    return text;
}

// The bytes a part of a key text decodes to, or nothing when it does not decode.
std::optional<std::size_t> DecodedSize(std::string_view Piece)
{
    try {
        // A piece that fails to decode is reported as empty, so the callers never see the
        // conversion error.
        return DecodeSecretBase64(Piece).size();
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// 64, 128 and 256 bytes are the moduli of 512, 1024 and 2048-bit keys.
std::optional<TKeyBits> KeyBitsOfSize(std::size_t Bytes)
{
    switch (Bytes) {
    case 64: return kb0512;
    case 128: return kb1024;
    case 256: return kb2048;
    default: return std::nullopt;
    }
}

std::optional<TKeyBits> ModulusKeyBits(std::string_view ModulusText)
{
    const std::optional<std::size_t> bytes = DecodedSize(ModulusText);
    return bytes ? KeyBitsOfSize(*bytes) : std::nullopt;
}

} // namespace

TSecretBytes KeyBytes(const TDigit* Number, int Digits)
{
    TSecretBytes bytes;
    bytes.reserve(4 * static_cast<std::size_t>(Digits));
    // Every one of the Digits digits is written, zero digits at the top included. For example, a
    // digit 0x01020304 becomes the bytes 01 02 03 04.
    for (int i = 0; i < Digits; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(Number[i] >> shift);
    return bytes;
}

void ReadKeyBytes(TBigNumber& Number, std::string_view Bytes)
{
    BigAssignZero(Number.data(), NumberDigits);
    // The bound i + 4 <= size stops before a partial group: 10 bytes fill digits 0 and 1, and the
    // last 2 bytes are dropped.
    for (std::size_t i = 0; i + 4 <= Bytes.size(); i += 4) {
        TDigit digit = 0;
        for (std::size_t j = 0; j < 4; ++j)
            digit = digit << 8 | static_cast<std::uint8_t>(Bytes[i + j]);
        Number[i / 4] = digit;
    }
}

std::string PublicKeyText(const TBigNumber& E, const TBigNumber& N)
{
    // Both numbers are cut to their significant digits, so an exponent of 65537 takes a single
    // digit, which is 4 bytes.
    return KeyText(E.data(), BigDigitCount(E.data(), NumberDigits), N.data(), BigDigitCount(N.data(), NumberDigits));
}

std::string PrivateKeyText(const TBigNumber& N, const TBigNumber& D, int KeyDigits)
{
    return KeyText(N.data(), BigDigitCount(N.data(), NumberDigits), D.data(), KeyDigits);
}

std::optional<TKeyBits> PublicKeyBits(std::string_view Text)
{
    const std::size_t colon = Text.find(':');
    // A public text has the modulus after the colon; a private one has it before the colon.
    return colon == std::string_view::npos ? std::nullopt : ModulusKeyBits(Text.substr(colon + 1));
}

std::optional<TKeyBits> PrivateKeyBits(std::string_view Text)
{
    const std::size_t colon = Text.find(':');
    return colon == std::string_view::npos ? std::nullopt : ModulusKeyBits(Text.substr(0, colon));
}

std::optional<TKeyBits> KeyTextBits(std::string_view Text)
{
    const std::size_t colon = Text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::size_t> first = DecodedSize(Text.substr(0, colon));
    const std::optional<std::size_t> second = DecodedSize(Text.substr(colon + 1));
    // The size comes from the second part. A first part longer than the second fits no size.
    if (!first || !second || *first > *second)
        return std::nullopt;
    return KeyBitsOfSize(*second);
}
