// The Base64 variant: the fixed examples, the error, and agreement with standard Base64 under
// the alphabet swap (OpenSSL's encoder as the reference).
#include "rsa/Base64.h"

#include "common/Exception.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <random>

namespace {

struct TExample
{
    std::string Bytes, Text;
};

// The alphabet runs '+', '-', '0'–'9', 'A'–'Z', 'a'–'z' with no padding. For "a" (0x61 =
// 01100001), the first six bits are 24, which is 'M'. The last two bits, filled with four zeros,
// give 010000 = 16, which is 'E'. So "a" encodes as "ME".
const TExample kExamples[] = {
    {"abc", "MK7X"}, {"ab", "MK6"}, {"a", "ME"}, {std::string("\x00\x00\xC3\x51", 4), "++11IE"}, {"", ""},
};

TEST(Base64, ExamplesBothWays)
{
    for (const auto& e : kExamples) {
        EXPECT_EQ(EncodeBase64(e.Bytes), e.Text);
        EXPECT_EQ(DecodeBase64(e.Text), e.Bytes) << e.Text;
    }
}

TEST(Base64, ShortFinalGroupsAndIgnoredBits)
{
    // A single leftover character carries only six bits, fewer than a byte, so it decodes to
    // nothing and raises no error.
    EXPECT_EQ(DecodeBase64("M"), "");
    EXPECT_EQ(DecodeBase64("MF"), "a"); // the low four bits of the last character do not fill a byte
    // The lone trailing 'M' after a full group of four adds six bits that are dropped, as in the
    // "M" case above.
    EXPECT_EQ(DecodeBase64("MK7XM"), "abc");
}

TEST(Base64, CharactersOutsideTheAlphabetAreRefused)
{
    // Line breaks, spaces, '=' padding, '/' from the standard alphabet, an embedded NUL and a byte
    // above 0x7F must each be rejected.
    const std::string texts[] = {"MK7X\n", "MK7X\r\n", "MK 7X", "ME==", "MK/X", std::string("M\0E", 3), "M\xC0"};
    for (const std::string& text : texts) {
        try {
            DecodeBase64(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Error converting from Base64 - invalid character");
        }
    }
    EXPECT_THROW(Base64CharValue('='), EConvertError);
    EXPECT_EQ(Base64CharValue('+'), 0);
    EXPECT_EQ(Base64CharValue('-'), 1);
    EXPECT_EQ(Base64CharValue('9'), 11);
    EXPECT_EQ(Base64CharValue('A'), 12);
    EXPECT_EQ(Base64CharValue('z'), 63);
}

std::string StandardBase64InOurAlphabet(const std::string& bytes)
{
    // The buffer holds four characters per started 3-byte group plus one for the NUL that
    // EVP_EncodeBlock writes. For example, 4 bytes need 4 * 2 + 1 = 9.
    std::string standard(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(standard.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The returned count excludes the NUL, so the resize drops it.
    standard.resize(static_cast<std::size_t>(n));
    const std::string from = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string ours;
    // Padding is skipped because the variant writes none. Every other character is mapped by its
    // index in the standard alphabet.
    for (const char c : standard)
        if (c != '=')
            ours += Base64Alphabet[from.find(c)];
    return ours;
}

TEST(Base64, AgreesWithStandardBase64AndRoundTripsEveryLength)
{
    // A fixed seed makes failures repeatable. Lengths 0 to 300 meet every remainder modulo 3.
    std::mt19937 rng(1319);
    for (std::size_t length = 0; length <= 300; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng());
        const std::string text = EncodeBase64(bytes);
        ASSERT_EQ(text, StandardBase64InOurAlphabet(bytes)) << "length " << length;
        ASSERT_EQ(DecodeBase64(text), bytes) << "length " << length;
    }
}

} // namespace
