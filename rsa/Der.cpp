// Der.cpp: definite-length DER elements, written and read.
#include "rsa/Der.h"

#include "rsa/RSA.h"

namespace Der {

namespace {

// Big numbers of this size have at most 528 bytes, so two length bytes always do.
void AppendLength(TSecretBytes& Out, std::size_t Length)
{
    if (Length < 0x80) {
        Out += static_cast<char>(Length);
        return;
    }
    const int bytes = Length > 0xFF ? 2 : 1;
    Out += static_cast<char>(0x80 | bytes);
    for (int i = bytes - 1; i >= 0; --i)
        Out += static_cast<char>(Length >> 8 * i);
}

[[noreturn]] void Invalid()
{
    throw EInvalidKey(kNotValid);
}

} // namespace

void AppendTlv(TSecretBytes& Out, TTag Tag, std::string_view Content)
{
    Out += static_cast<char>(Tag);
    AppendLength(Out, Content.size());
    Out.append(Content.data(), Content.size());
}

void AppendInteger(TSecretBytes& Out, const TDigit* Number, int Digits)
{
    // Most significant byte first, without leading zero bytes; a zero byte goes first when the top
    // bit is set, since INTEGER is signed.
    TSecretBytes content;
    content.reserve(4 * static_cast<std::size_t>(Digits) + 1);
    content += '\0';
    for (int i = BigDigitCount(Number, Digits) - 1; i >= 0; --i)
        for (int shift = 24; shift >= 0; shift -= 8)
            content += static_cast<char>(Number[i] >> shift);
    std::size_t start = 0;
    while (start + 1 < content.size() && content[start] == '\0' && (content[start + 1] & 0x80) == 0)
        ++start;
    AppendTlv(Out, Integer, std::string_view(content).substr(start));
}

void AppendInteger(TSecretBytes& Out, std::uint8_t Value)
{
    TBigNumber number{};
    number[0] = Value;
    AppendInteger(Out, number.data(), 1);
}

std::string_view TReader::Read(TTag Tag)
{
    if (m_bytes.size() < 2 || static_cast<std::uint8_t>(m_bytes[0]) != Tag)
        Invalid();
    std::size_t length = static_cast<std::uint8_t>(m_bytes[1]);
    std::size_t header = 2;
    if (length >= 0x80) {
        // Long form: 1 to 3 length bytes, far more than any key needs; 0x80 is BER's indefinite form.
        const std::size_t count = length & 0x7F;
        if (count == 0 || count > 3 || m_bytes.size() < 2 + count)
            Invalid();
        length = 0;
        for (std::size_t i = 0; i < count; ++i)
            length = length << 8 | static_cast<std::uint8_t>(m_bytes[2 + i]);
        header += count;
    }
    if (m_bytes.size() - header < length)
        Invalid();
    const std::string_view content = m_bytes.substr(header, length);
    m_bytes.remove_prefix(header + length);
    return content;
}

void TReader::ReadInteger(TBigNumber& Number)
{
    std::string_view content = Read(Integer);
    if (content.empty() || (content[0] & 0x80) != 0)
        Invalid(); // no key number is negative
    while (!content.empty() && content[0] == '\0')
        content.remove_prefix(1);
    if (content.size() > 4 * Number.size())
        throw EInvalidKey(kNumberTooLong);
    BigAssignZero(Number.data(), NumberDigits);
    for (std::size_t i = 0; i < content.size(); ++i) {
        const std::size_t fromEnd = content.size() - 1 - i;
        Number[fromEnd / 4] |= TDigit{static_cast<std::uint8_t>(content[i])} << 8 * (fromEnd % 4);
    }
}

std::uint8_t TReader::ReadSmallInteger()
{
    TBigNumber number{};
    ReadInteger(number);
    if (BigDigitCount(number.data(), NumberDigits) > 1 || number[0] > 0xFF)
        Invalid();
    return static_cast<std::uint8_t>(number[0]);
}

} // namespace Der
