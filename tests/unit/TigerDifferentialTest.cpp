// Tiger against libgcrypt on random messages, fed whole, in random pieces and in pieces of fixed
// sizes around the block length. Fixed seeds, so a failure repeats. libgcrypt's GCRY_MD_TIGER
// prints our form (each word most significant byte first); GCRY_MD_TIGER1 writes the same value
// byte by byte, each word least significant byte first.
#include "tests/unit/GcryptSupport.h"

#include <gtest/gtest.h>

namespace {

// GCRY_MD_TIGER1's bytes, each 8-byte word reversed: 16 hex digits read back to front in pairs.
std::string WordsFromByteOrder(std::string_view hex)
{
    std::string words;
    for (std::size_t word = 0; word + 16 <= hex.size(); word += 16)
        for (std::size_t pair = 16; pair > 0; pair -= 2)
            words += hex.substr(word + pair - 2, 2);
    return words;
}

// The three sizes share one computation, so one libgcrypt digest checks them all.
void ExpectAllSizes(const TPieces& pieces, const std::string& expected, const std::string& where)
{
    EXPECT_EQ(DigestOf(HASH_TIGER192, pieces), expected) << where;
    EXPECT_EQ(DigestOf(HASH_TIGER160, pieces), expected.substr(0, 40)) << where;
    EXPECT_EQ(DigestOf(HASH_TIGER128, pieces), expected.substr(0, 32)) << where;
}

TEST(TigerDifferential, LibgcryptFormsOfTheSameValue)
{
    // "abc" as its authors print it, word by word.
    constexpr const char* kAbc = "f258c1e88414ab2a527ab541ffc5b8bf935f7b951c132951";
    EXPECT_EQ(GcryptDigest(GCRY_MD_TIGER, "abc"), kAbc);
    EXPECT_EQ(GcryptDigest(GCRY_MD_TIGER1, "abc"), "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93");
    EXPECT_EQ(WordsFromByteOrder(GcryptDigest(GCRY_MD_TIGER1, "abc")), kAbc);
}

TEST(TigerDifferential, EveryLengthUpTo600WholeAndInPieces)
{
    std::mt19937 rng(192);
    for (std::size_t size = 0; size <= 600; ++size) {
        const std::string message = RandomBytes(rng, size);
        const std::string expected = GcryptDigest(GCRY_MD_TIGER, message);
        ASSERT_EQ(expected.size(), 48u) << "libgcrypt lacks Tiger";
        ASSERT_EQ(WordsFromByteOrder(GcryptDigest(GCRY_MD_TIGER1, message)), expected) << "length " << size;
        ExpectAllSizes({message}, expected, "length " + std::to_string(size));
        ExpectAllSizes(RandomPieces(rng, message, 150), expected, "length " + std::to_string(size) + ", pieces");
    }
}

TEST(TigerDifferential, MegabyteMessagesWholeAndInPieces)
{
    std::mt19937 rng(1920);
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{1'000'003}, (std::size_t{2} << 20) + 63}) {
        const std::string message = RandomBytes(rng, size);
        const std::string expected = GcryptDigest(GCRY_MD_TIGER, message);
        ASSERT_EQ(expected.size(), 48u) << "libgcrypt lacks Tiger";
        EXPECT_EQ(DigestOf(HASH_TIGER192, {message}), expected) << "length " << size;
        EXPECT_EQ(DigestOf(HASH_TIGER192, RandomPieces(rng, message, 100'000)), expected)
            << "length " << size << ", pieces";
    }
}

// Pieces that end just before, on and just after block ends, from the first block on, so that
// both the collected block and the caller's buffer feed the compression.
TEST(TigerDifferential, FixedPieceSizesEqualWhole)
{
    std::mt19937 rng(64);
    for (const std::size_t size : {std::size_t{200}, std::size_t{1000}, std::size_t{4099}}) {
        const std::string message = RandomBytes(rng, size);
        const std::string expected = GcryptDigest(GCRY_MD_TIGER, message);
        ASSERT_EQ(expected.size(), 48u) << "libgcrypt lacks Tiger";
        for (const std::size_t piece : {1, 31, 32, 33, 63, 64, 65, 127, 128, 129}) {
            TPieces pieces;
            for (std::size_t at = 0; at < size; at += piece)
                pieces.push_back(std::string_view(message).substr(at, piece));
            ExpectAllSizes(pieces, expected, "length " + std::to_string(size) + ", pieces of " + std::to_string(piece));
        }
    }
}

} // namespace
