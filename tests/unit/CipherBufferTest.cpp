// The components' data buffer: a count of whole blocks within it is worked in place, any other count
// is refused with the component's file error before a byte changes.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "tests/unit/FailureText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Each component's texts.
template <class TComponent>
constexpr const Ciphers::TCipherMessages& kMessages = Blowfish::TBlowfishCipher::kMessages;
// Rijndael gets its own texts; any other component, Blowfish here, takes Blowfish's through the
// primary template.
template <>
constexpr const Ciphers::TCipherMessages& kMessages<Rijndael::TRijndael> = Rijndael::TRijndaelCipher::kMessages;

template <class TComponent>
class CipherBufferTest : public ::testing::Test
{
protected:
    static constexpr std::size_t kBlock = TComponent::kBlockSize;
    // The largest count accepted: the data buffer plus one block, so the buffer holds at least
    // this many bytes.
    static constexpr std::size_t kWhole = Ciphers::kDataBufferSize + kBlock;

    // The key is set so that the key check passes and only the count decides; each byte gets i * 7
    // cut to 8 bits, e.g. i = 40 gives 280, stored as 24.
    CipherBufferTest()
    {
        m_cipher.SetKeyText("buffer key");
        for (std::size_t i = 0; i < kWhole; ++i)
            m_cipher.Buffer()[i] = static_cast<std::uint8_t>(i * 7);
    }

    std::vector<std::uint8_t> Bytes() { return {m_cipher.Buffer().begin(), m_cipher.Buffer().end()}; }

    TComponent m_cipher;
};

using TComponents = ::testing::Types<Blowfish::TBlowfish, Rijndael::TRijndael>;
TYPED_TEST_SUITE(CipherBufferTest, TComponents);

TYPED_TEST(CipherBufferTest, CountsOutsideWholeBlocksOfTheBufferAreRefused)
{
    constexpr std::size_t B = TestFixture::kBlock, W = TestFixture::kWhole;
    const std::string refused = kMessages<TypeParam>.OutsideBuffer;
    const std::vector<std::uint8_t> before = this->Bytes();
    // The two largest counts are near the top of size_t, where adding up to a block to the count
    // wraps past zero.
    for (const std::size_t count : {std::size_t{1}, B - 1, B + 1, W - 1, W + B, std::numeric_limits<std::size_t>::max(),
                                    std::numeric_limits<std::size_t>::max() - B + 1}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(FailureOf([&] { this->m_cipher.EncryptBuffer(count); }), refused);
        EXPECT_EQ(FailureOf([&] { this->m_cipher.DecryptBuffer(count); }), refused);
        // A refused count must leave every byte as it was, for both directions.
        EXPECT_EQ(this->Bytes(), before);
    }
}

TYPED_TEST(CipherBufferTest, WholeBlocksUpToTheWholeBufferGoBothWays)
{
    const std::vector<std::uint8_t> before = this->Bytes();
    for (const std::size_t count :
         {std::size_t{0}, TestFixture::kBlock, Ciphers::kDataBufferSize, TestFixture::kWhole}) {
        SCOPED_TRACE(count);
        this->m_cipher.EncryptBuffer(count);
        // Encryption changes the buffer for every count but 0, and decryption must bring it back.
        EXPECT_EQ(this->Bytes() == before, count == 0);
        this->m_cipher.DecryptBuffer(count);
        EXPECT_EQ(this->Bytes(), before);
    }
}

TYPED_TEST(CipherBufferTest, TheKeyIsCheckedFirst)
{
    TypeParam fresh;
    const std::string keyNotSet = kMessages<TypeParam>.KeyNotSet;
    EXPECT_EQ(FailureOf([&] { fresh.EncryptBuffer(8); }), keyNotSet);
    // A count of 1 is not a whole block, yet the key error comes first: the key is checked before
    // the count.
    EXPECT_EQ(FailureOf([&] { fresh.DecryptBuffer(1); }), keyNotSet);
}

} // namespace
