// GOST R 34.11-94 against libgcrypt's GOSTR3411_94 (the same S-boxes and starting value, the same
// byte order of the digest) on random messages, fed whole and in pieces. Fixed seeds, so a
// failure repeats.
#include "tests/unit/GcryptSupport.h"

#include <gtest/gtest.h>

namespace {

std::string Expected(std::string_view message)
{
    return GcryptDigest(GCRY_MD_GOSTR3411_94, message);
}

void CheckWholeAndInPieces(std::mt19937& rng, std::size_t size, std::size_t maxPiece)
{
    const std::string message = RandomBytes(rng, size);
    const std::string expected = Expected(message);
    ASSERT_FALSE(expected.empty()) << "libgcrypt lacks GOSTR3411_94";
    EXPECT_EQ(DigestOf(HASH_GOST, {message}), expected) << "length " << size;
    EXPECT_EQ(DigestOf(HASH_GOST, RandomPieces(rng, message, maxPiece)), expected) << "length " << size << ", pieces";
}

TEST(GostDifferential, EveryLengthUpTo600WholeAndInPieces)
{
    std::mt19937 rng(3411);
    for (std::size_t size = 0; size <= 600 && !::testing::Test::HasFatalFailure(); ++size)
        CheckWholeAndInPieces(rng, size, 100);
}

TEST(GostDifferential, MegabyteMessagesWholeAndInPieces)
{
    std::mt19937 rng(2894);
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{1'000'003}})
        CheckWholeAndInPieces(rng, size, 100'000);
}

// Pieces of one size throughout, so that every piece but the last ends at the same offset of a
// block, or, for multiples of 32, leaves a full block waiting at the end of each call.
TEST(GostDifferential, PiecesOfOneSize)
{
    std::mt19937 rng(32);
    const std::string message = RandomBytes(rng, 1000);
    const std::string expected = Expected(message);
    ASSERT_FALSE(expected.empty()) << "libgcrypt lacks GOSTR3411_94";
    for (const std::size_t size : {1, 31, 32, 33, 63, 64, 65, 127, 128, 129}) {
        TPieces pieces;
        for (std::size_t at = 0; at < message.size(); at += size)
            pieces.push_back(std::string_view(message).substr(at, size));
        EXPECT_EQ(DigestOf(HASH_GOST, pieces), expected) << "pieces of " << size;
    }
}

} // namespace
