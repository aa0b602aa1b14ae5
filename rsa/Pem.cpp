// Pem.cpp: the armour around DER keys, with the standard Base64 alphabet.
#include "rsa/Pem.h"

#include "rsa/Base64.h"
#include "rsa/RSA.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The standard Base64 alphabet, indexed by a 6-bit value from 0 to 63; DecodeBody reads it back
// through kValues.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineLength = 64;
constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kEnd = "-----END ";
constexpr std::string_view kDashes = "-----";

constexpr auto kValues = Base64Values(kAlphabet);

// Each run of up to three bytes becomes four characters, padded with '=' at the end. For example,
// 4 bytes give "xxxx" and then "xx==". Lines break after every 64 characters, so any non-empty
// input ends with a line feed, and empty input appends nothing.
void AppendBase64Lines(TSecretBytes& Out, std::string_view Bytes)
{
    std::size_t column = 0;
    const auto put = [&](char Character) {
        Out += Character;
        if (++column == kLineLength) {
            Out += '\n';
            column = 0;
        }
    };
    for (std::size_t i = 0; i < Bytes.size(); i += 3) {
        const std::size_t left = Bytes.size() - i;
        // The cast through uint8_t keeps bytes above 0x7F from sign-extending into the high bits
        // of the group.
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(Bytes[i])) << 16;
        if (left > 1)
            group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(Bytes[i + 1])) << 8;
        if (left > 2)
            group |= static_cast<std::uint8_t>(Bytes[i + 2]);
        put(kAlphabet[group >> 18 & 0x3F]);
        put(kAlphabet[group >> 12 & 0x3F]);
        put(left > 1 ? kAlphabet[group >> 6 & 0x3F] : '=');
        put(left > 2 ? kAlphabet[group & 0x3F] : '=');
    }
    if (column != 0)
        Out += '\n';
}

// Being noreturn lets DecodeBody and ReadPem call this as a dead end without a return after it.
[[noreturn]] void Damaged()
{
    throw EInvalidKey(kPemNotValid);
}

// The bytes of the Base64 body; white space anywhere is skipped, padding may only end it.
TSecretBytes DecodeBody(std::string_view Body)
{
    TSecretBytes bytes;
    bytes.reserve(Body.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int count = 0, padding = 0;
    for (const char character : Body) {
        if (character == ' ' || character == '\t' || character == '\r' || character == '\n')
            continue;
        if (character == '=') {
            ++padding;
            continue;
        }
        // The cast to unsigned char keeps characters above 0x7F from giving a negative index. A
        // negative value means the character is not in the alphabet.
        const int value = kValues[static_cast<unsigned char>(character)];
        // A Base64 character after any '=' is refused, so padding can only come last.
        if (value < 0 || padding > 0)
            Damaged();
        // Bits above the last 24 shift out of the 32-bit word unseen. The byte casts below take
        // only the low 8 bits of each shift.
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        if (++count % 4 == 0) {
            bytes += static_cast<char>(bits >> 16);
            bytes += static_cast<char>(bits >> 8);
            bytes += static_cast<char>(bits);
        }
    }
    // A last group of two or three characters makes one or two bytes; padding fills it to four.
    const int tail = count % 4;
    // A tail of 1 holds only 6 bits, which is no whole byte. Padding, when present, must fill the
    // group to four, and there is at most two of it. For example, "QQ==" passes (2 + 2), "QQ="
    // fails (2 + 1), and "QQ" passes unpadded.
    if (tail == 1 || (padding != 0 && tail + padding != 4) || padding > 2)
        Damaged();
    // Two characters hold 12 bits and give one byte from the top 8 (shift 4). Three characters
    // hold 18 bits and give two bytes, at shifts 10 and 2.
    if (tail >= 2)
        bytes += static_cast<char>(bits >> (tail == 2 ? 4 : 10));
    if (tail == 3)
        bytes += static_cast<char>(bits >> 2);
    SecureWipe(&bits, sizeof bits);
    return bytes;
}

} // namespace

TSecretBytes PemText(std::string_view Label, std::string_view Der)
{
    TSecretBytes text;
    // This reserves room for the BEGIN and END lines plus the body, which has one line feed per 64
    // characters and a few bytes of slack.
    text.reserve(2 * (kBegin.size() + Label.size() + kDashes.size() + 1) + Der.size() / 3 * 4 * 65 / 64 + 8);
    text.append(kBegin).append(Label).append(kDashes) += '\n';
    AppendBase64Lines(text, Der);
    text.append(kEnd).append(Label).append(kDashes) += '\n';
    return text;
}

TPemBlock ReadPem(std::string_view Text)
{
    const std::size_t begin = Text.find(kBegin);
    if (begin == std::string_view::npos)
        throw EInvalidKey(kPemNotFound);
    const std::size_t labelStart = begin + kBegin.size();
    const std::size_t labelEnd = Text.find(kDashes, labelStart);
    // The label must end before the first line feed. If there is no line feed at all, the check at
    // the END search catches it.
    const std::size_t lineEnd = Text.find('\n', labelStart);
    if (labelEnd == std::string_view::npos || labelEnd > lineEnd)
        throw EInvalidKey(kPemNotFound);
    TPemBlock block{.Label = std::string(Text.substr(labelStart, labelEnd - labelStart)), .Der = {}};
    const std::string endLine = std::string(kEnd) + block.Label + std::string(kDashes);
    const std::size_t end = Text.find(endLine, labelEnd);
    if (end == std::string_view::npos || lineEnd == std::string_view::npos)
        Damaged();
    // The body runs from the line after BEGIN up to the END line. If the END line starts on the
    // BEGIN line itself, as in "-----BEGIN X-----END X-----\n", the min makes the body empty
    // rather than a wrapped length.
    const std::string_view body = Text.substr(lineEnd + 1, end - std::min(end, lineEnd + 1));
    // Only the encrypted forms carry headers ("Proc-Type: 4,ENCRYPTED", "DEK-Info: ...").
    if (block.Label.find("ENCRYPTED") != std::string::npos || body.find(':') != std::string_view::npos)
        throw EInvalidKey(kPemEncrypted);
    block.Der = DecodeBody(body);
    return block;
}
