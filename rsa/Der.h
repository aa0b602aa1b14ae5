#pragma once
// DER (ITU-T X.690) of the few ASN.1 types RSA keys are made of: INTEGER, BIT STRING, OCTET STRING,
// NULL, OBJECT IDENTIFIER and SEQUENCE. Encodings are built in wiping strings, as they may hold
// private numbers.
#include "common/SecureWipe.h"
#include "rsa/BigNumber.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Der {

enum TTag : std::uint8_t {
    Integer = 0x02,
    BitString = 0x03,
    OctetString = 0x04,
    Null = 0x05,
    ObjectId = 0x06,
    Sequence = 0x30,
};

// What a reader raises (EInvalidKey) when the bytes are not the structure it was asked for.
inline constexpr const char* kNotValid = "The PEM file's key is damaged or of an unknown structure";
// What it raises when an INTEGER has more bytes than a big number holds.
inline constexpr const char* kNumberTooLong =
    "The PEM file's key is longer than 2048 bits: the program's key texts hold 512, 1024 or 2048-bit keys";

// Out += Tag, the length of Content, Content.
void AppendTlv(TSecretBytes& Out, TTag Tag, std::string_view Content);
// Out += the INTEGER of the unsigned number of Digits digits.
void AppendInteger(TSecretBytes& Out, const TDigit* Number, int Digits);
void AppendInteger(TSecretBytes& Out, std::uint8_t Value);

// Reads elements one after the other from a DER string, which must outlive the reader.
class TReader
{
public:
    explicit TReader(std::string_view Bytes) : m_bytes(Bytes) {}

    // The content of the next element, which must carry Tag.
    std::string_view Read(TTag Tag);
    // The next element, a non-negative INTEGER, into Number (zero above its bytes).
    void ReadInteger(TBigNumber& Number);
    // The next element, a non-negative INTEGER below 256.
    std::uint8_t ReadSmallInteger();
    [[nodiscard]] bool AtEnd() const { return m_bytes.empty(); }
    // Whether the next element carries Tag.
    [[nodiscard]] bool Next(TTag Tag) const { return !m_bytes.empty() && static_cast<std::uint8_t>(m_bytes[0]) == Tag; }

private:
    std::string_view m_bytes;
};

} // namespace Der
