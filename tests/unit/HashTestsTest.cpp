// The self-tests: they pass with the real algorithms, refuse unknown ids, and turn a digest that
// differs in case or byte order into 6 for its type alone.
#include "hash/HashTests.h"

#include "hash/CryptoAPI.h"
#include "hash/HashTestVectors.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(HashTests, AllPassAndUnknownIdsAreRefused)
{
    EXPECT_EQ(TestAllHashes(), HASH_NOERROR);
    for (std::uint32_t type = HASH_MD2; type <= HASH_RIPEMD160; ++type)
        EXPECT_EQ(TestHashType(type), HASH_NOERROR) << std::hex << type;
    EXPECT_EQ(TestHashType(0x100), HASH_UNKNOWNTYPE);
    EXPECT_EQ(TestHashType(0x116), HASH_UNKNOWNTYPE);
}

TEST(HashTests, TestHashStringComparesExactly)
{
    EXPECT_TRUE(TestHashString(HASH_MD5, "abc", "900150983cd24fb0d6963f7d28e17f72")); // RFC 1321, A.5
    EXPECT_FALSE(TestHashString(HASH_MD5, "abc", "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_FALSE(TestHashString(HASH_MD5, "abc", "900150983cd24fb0d6963f7d28e17f7"));
    EXPECT_FALSE(TestHashString(0x116, "abc", ""));
}

TEST(HashTests, SixtyVectorsCoverEveryTypeAndTigerThroughTiger192)
{
    EXPECT_EQ(kHashTestVectors.size(), 60u);
    for (std::uint32_t type = HASH_MD2; type <= HASH_RIPEMD160; ++type)
        EXPECT_TRUE(std::any_of(kHashTestVectors.begin(), kHashTestVectors.end(),
                                [&](const THashTestVector& v) { return v.TestedType == type; }))
            << std::hex << type;
    for (const THashTestVector& v : kHashTestVectors) {
        if (v.TestedType >= HASH_TIGER128 && v.TestedType <= HASH_TIGER192) {
            EXPECT_EQ(v.HashedAs, HASH_TIGER192);
        }
        if (v.TestedType >= HASH_HAVAL192 && v.TestedType <= HASH_HAVAL256) {
            EXPECT_GE(v.Passes, 4) << "HAVAL192 to HAVAL256 run with more passes than HashStr";
        }
    }
}

// An algorithm whose digest came out in upper case or with a word's bytes reversed is the same
// mismatch as a vector expecting that: the copy below changes one vector of one type.
std::string Upper(std::string_view Text)
{
    std::string upper(Text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}
std::string FirstWordReversed(std::string_view Text)
{
    std::string word;
    for (std::size_t pair = 8; pair > 0; pair -= 2)
        word += Text.substr(pair - 2, 2);
    return word + std::string(Text.substr(8));
}

TEST(HashTests, OneBrokenVectorFailsItsTypeAlone)
{
    const struct
    {
        std::uint32_t Type;
        std::string (*Break)(std::string_view);
    } cases[] = {{HASH_MD5, Upper},
                 {HASH_SHA256, FirstWordReversed},
                 {HASH_HAVAL256, Upper},
                 {HASH_TIGER160, FirstWordReversed},
                 {HASH_RIPEMD160, Upper}};
    for (const auto& c : cases) {
        std::vector<THashTestVector> vectors(kHashTestVectors.begin(), kHashTestVectors.end());
        const auto last = std::find_if(vectors.rbegin(), vectors.rend(),
                                       [&](const THashTestVector& v) { return v.TestedType == c.Type; });
        const std::string broken = c.Break(last->Expected); // outlives the view the copy keeps
        ASSERT_NE(broken, last->Expected);
        last->Expected = broken;
        EXPECT_EQ(TestHashTypeWith(c.Type, vectors), HASH_TESTFAILED) << std::hex << c.Type;
        for (std::uint32_t other = HASH_MD2; other <= HASH_RIPEMD160; ++other)
            if (other != c.Type) {
                EXPECT_EQ(TestHashTypeWith(other, vectors), HASH_NOERROR) << std::hex << other;
            }
    }
}

} // namespace
