// The key texts and the key derivation under the age files: HKDF against RFC 5869's vectors, Bech32
// against BIP 173's, and a key pair written by age-keygen.
#include "agefile/AgeKeys.h"

#include "agefile/Bech32.h"
#include "agefile/Hkdf.h"

#include <gtest/gtest.h>
#include <string>

using namespace Age;

namespace {

std::string Hex(const TKey32& Bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : Bytes)
        text += std::string{digits[byte >> 4], digits[byte & 15]};
    return text;
}

std::vector<std::uint8_t> Range(int From, int To)
{
    std::vector<std::uint8_t> bytes;
    for (int b = From; b < To; ++b)
        bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

// age-keygen's output for one fresh key.
constexpr const char* kAgeKeygenIdentity = "AGE-SECRET-KEY-1HJ700YN52S4LPUAEXMTZE9AXQWQPCCHS9ZG69MJWDHVTUCE9CA7QSDN9ZD";
constexpr const char* kAgeKeygenRecipient = "age170fetzw9342fu25vdw90kfgjq7p2tvzv20qpjcq25yyrv4p5sfvswnplls";

} // namespace

// The first 32 bytes of the RFC's test cases 1 and 3 (the format always takes 32).
TEST(AgeKeys, HkdfMatchesRfc5869)
{
    const std::vector<std::uint8_t> ikm(22, 0x0b);
    const std::string info(reinterpret_cast<const char*>(Range(0xf0, 0xfa).data()), 10);
    EXPECT_EQ(Hex(Hkdf(ikm, Range(0, 13), info).Bytes),
              "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf");
    EXPECT_EQ(Hex(Hkdf(ikm, {}, "").Bytes), "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d");
}

TEST(AgeKeys, Bech32AcceptsBip173ValidStrings)
{
    for (const char* text : {"A12UEL5L", "a12uel5l", "abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw",
                             "split1checkupstagehandshakeupstreamerranterredcaperred2y9e3w", "?1ezyfcl"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Bech32Decode(text).has_value());
    }
}

TEST(AgeKeys, Bech32RefusesBip173InvalidStrings)
{
    for (const char* text : {"pzry9x0s0muk",  // no separator
                             "1pzry9x0s0muk", // empty human-readable part
                             "x1b4n0q5v",     // a character outside the alphabet
                             "li1dgmt3",      // checksum too short
                             "A1G7SGD8",      // checksum computed over the upper case
                             "A12uEL5L",      // mixed case
                             "a12uel5m"}) {   // one character changed
        SCOPED_TRACE(text);
        EXPECT_FALSE(Bech32Decode(text).has_value());
    }
}

TEST(AgeKeys, Bech32RoundTripsAnyLength)
{
    for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 100u}) {
        TWipingBytes data(n);
        for (std::size_t i = 0; i < n; ++i)
            data[i] = static_cast<std::uint8_t>(i * 37 + 1);
        const TSecretBytes text = Bech32Encode("age", data);
        const std::optional<TBech32> back = Bech32Decode(std::string_view(text.data(), text.size()));
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(back->Hrp, "age");
        EXPECT_EQ(back->Data, data);
    }
}

TEST(AgeKeys, AgeKeygenIdentityGivesItsRecipientAndWritesBack)
{
    const TIdentity identity = TIdentity::Parse(kAgeKeygenIdentity);
    EXPECT_EQ(RecipientText(identity.Recipient()), kAgeKeygenRecipient);
    EXPECT_EQ(std::string(identity.Text().c_str()), kAgeKeygenIdentity);
    EXPECT_EQ(ParseRecipient(kAgeKeygenRecipient), identity.Recipient());
    // Lower case is the same key; Bech32 forbids only a mix.
    std::string lower = kAgeKeygenIdentity;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(TIdentity::Parse(lower).Recipient(), identity.Recipient());
}

TEST(AgeKeys, MalformedKeyTextsAreRefused)
{
    const std::string recipient = kAgeKeygenRecipient;
    const std::string identity = kAgeKeygenIdentity;
    for (const std::string& text : {recipient.substr(0, recipient.size() - 1), recipient + "q", identity,
                                    std::string("age1").append(recipient, 4, 10), std::string("age1")}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseRecipient(text), EAgeError);
    }
    for (const std::string& text : {recipient, identity.substr(0, identity.size() - 2), identity + "Q"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TIdentity::Parse(text), EAgeError);
    }
}

// As age-keygen writes them and as age reads them: comments, blank lines and surrounding blanks
// skipped, a bad line named by its number.
TEST(AgeKeys, KeyFilesSkipCommentsAndNameABadLine)
{
    const TIdentity generated = TIdentity::Generate();
    const TSecretBytes file = IdentityFileText(generated, 1797000000);
    const std::string text(file.c_str());
    EXPECT_TRUE(text.starts_with("# created: 2026-12-11T14:40:00Z\n"));
    EXPECT_NE(text.find("# public key: " + RecipientText(generated.Recipient()) + "\n"), std::string::npos);
    const std::vector<TIdentity> identities = ParseIdentities(text + "\n  " + kAgeKeygenIdentity + "  \r\n");
    ASSERT_EQ(identities.size(), 2u);
    EXPECT_EQ(identities[0].Recipient(), generated.Recipient());

    const std::string team = std::string("# team\n").append(kAgeKeygenRecipient).append("\n");
    EXPECT_EQ(ParseRecipients(team + "\n").size(), 1u);
    try {
        ParseRecipients(team + "age1nonsense\n");
        FAIL() << "a bad line was taken";
    } catch (const EAgeError& e) {
        EXPECT_EQ(e.Failure(), TAgeFailure::MalformedKey);
        EXPECT_TRUE(std::string(e.what()).starts_with("line 3: ")) << e.what();
    }
    EXPECT_THROW(ParseIdentities("# nothing here\n\n"), EAgeError);
}
