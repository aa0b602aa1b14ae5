// RIPEMD-160 against OpenSSL on random messages, fed whole and in random pieces, and the length
// field of messages past 4 GiB against OpenSSL's own length counters. Fixed seeds, so a failure
// repeats.
#define OPENSSL_SUPPRESS_DEPRECATED // the low-level context is the only way to reach its length counters
#include "hash/RIPEMD.h"
#include "tests/unit/DifferentialSupport.h"

#include <gtest/gtest.h>
#include <openssl/ripemd.h>

namespace {

TEST(RipemdDifferential, EveryLengthUpTo1100WholeAndInPieces)
{
    std::mt19937 rng(160);
    for (std::size_t size = 0; size <= 1100; ++size) {
        const std::string message = RandomBytes(rng, size);
        const std::string expected = OpenSslDigest("RIPEMD160", message);
        ASSERT_FALSE(expected.empty()) << "OpenSSL lacks RIPEMD160";
        EXPECT_EQ(DigestOf(HASH_RIPEMD160, {message}), expected) << "length " << size;
        EXPECT_EQ(DigestOf(HASH_RIPEMD160, RandomPieces(rng, message, 150)), expected)
            << "length " << size << ", pieces";
    }
}

TEST(RipemdDifferential, MegabyteMessagesWholeAndInPieces)
{
    std::mt19937 rng(1600);
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{1'000'003}, (std::size_t{3} << 20) + 63}) {
        const std::string message = RandomBytes(rng, size);
        const std::string expected = OpenSslDigest("RIPEMD160", message);
        ASSERT_FALSE(expected.empty()) << "OpenSSL lacks RIPEMD160";
        EXPECT_EQ(DigestOf(HASH_RIPEMD160, {message}), expected) << "length " << size;
        EXPECT_EQ(DigestOf(HASH_RIPEMD160, RandomPieces(rng, message, 100'000)), expected)
            << "length " << size << ", pieces";
    }
}

// Hashing 4 GiB in a test takes too long, so both sides hash a short message and then count
// some more bytes, a whole number of blocks, as though they had gone by; only the length field
// of the last block sees them. The bit count must fill both words of that field.
TEST(RipemdDifferential, LengthFieldPast4GiB)
{
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const std::string message = "abc";
    for (const std::uint64_t skipped : {kGiB / 2, 4 * kGiB, 21 * kGiB + kGiB / 2 + 64}) {
        TRIPEMDState ours;
        RMD160Init(ours);
        RMDUpdate(ours, Bytes(message), static_cast<std::uint32_t>(message.size()), 160);
        ours.LengthBits += skipped * 8;
        std::string digest;
        RMDFinal(ours, 160, digest);

        RIPEMD160_CTX theirs;
        RIPEMD160_Init(&theirs);
        RIPEMD160_Update(&theirs, message.data(), message.size());
        const std::uint64_t bits = ((std::uint64_t{theirs.Nh} << 32) | theirs.Nl) + skipped * 8;
        theirs.Nl = static_cast<RIPEMD160_LONG>(bits);
        theirs.Nh = static_cast<RIPEMD160_LONG>(bits >> 32);
        unsigned char out[RIPEMD160_DIGEST_LENGTH];
        RIPEMD160_Final(out, &theirs);

        EXPECT_EQ(digest, ToHex(out, sizeof out)) << skipped << " bytes skipped";
    }
}

} // namespace
