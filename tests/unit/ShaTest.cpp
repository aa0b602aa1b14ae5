// The SHA state blocks between calls, and the selectors' fallbacks.
#include "hash/SHA.h"

#include "tests/unit/DifferentialSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// FIPS 180-2, appendices A and C: "abc".
constexpr const char* kSha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr const char* kSha512Abc = "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                   "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";

// However the message is split, between calls Index counts the bytes waiting in Block, Block holds
// the message's last Index bytes, and LengthBits counts the bits of the blocks compressed before.
// A call with no bytes (and no buffer) changes nothing.
TEST(ShaState, IndexBlockAndLengthBitsBetweenCalls)
{
    std::mt19937 rng(7);
    const std::string message = RandomBytes(rng, 5000);
    TSHAState small;
    SHA256Init(small);
    TSHA512State large;
    SHA512Init(large);
    std::size_t fed = 0;
    for (const std::string_view piece : RandomPieces(rng, message, 300)) {
        SHAUpdate(small, Bytes(piece), 256, piece.size());
        SHA512Update(large, Bytes(piece), piece.size());
        SHAUpdate(small, nullptr, 256, 0);
        SHA512Update(large, nullptr, 0);
        fed += piece.size();
        ASSERT_EQ(small.Index, fed % 64) << fed;
        ASSERT_EQ(small.LengthBits, fed / 64 * 512) << fed;
        ASSERT_EQ(std::memcmp(small.Block.data(), message.data() + fed - small.Index, small.Index), 0) << fed;
        ASSERT_EQ(large.Index, fed % 128) << fed;
        ASSERT_EQ(large.LengthBits, fed / 128 * 1024) << fed;
        ASSERT_EQ(std::memcmp(large.Block.data(), message.data() + fed - large.Index, large.Index), 0) << fed;
    }
}

TEST(ShaSelectors, AnyValueBut256GivesSha1)
{
    for (const std::uint16_t selector : {0, 1, 160, 255, 257, 384, 512, 0xFFFF}) {
        TSHAState state;
        SHA1Init(state);
        SHAUpdate(state, Bytes("abc"), selector, 3);
        std::string digest;
        SHAFinal(state, selector, digest);
        EXPECT_EQ(digest, kSha1Abc) << "selector " << selector;
    }
}

TEST(ShaSelectors, AnyValueBut384GivesSha512)
{
    for (const std::uint16_t selector : {0, 1, 256, 383, 385, 512, 0xFFFF}) {
        TSHA512State state;
        SHA512Init(state);
        SHA512Update(state, Bytes("abc"), 3);
        std::string digest;
        SHA512Final(state, selector, digest);
        EXPECT_EQ(digest, kSha512Abc) << "selector " << selector;
    }
}

} // namespace
