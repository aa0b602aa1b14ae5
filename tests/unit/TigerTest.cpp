// The Tiger state block between calls, the length field of long messages, and the digest sizes.
#include "hash/Tiger.h"

#include "hash/TigerTables.h"
#include "tests/unit/DifferentialSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

std::string Final(TTigerState& state, std::uint16_t bits, std::int32_t passes = 3)
{
    std::string digest;
    TigerFinal(state, bits, passes, digest);
    return digest;
}

// The first word of each S-box as its authors publish it: a table shifted by one line, or boxes
// in the wrong order, fails here before any digest does.
TEST(TigerTables, FirstWordOfEachBox)
{
    EXPECT_EQ(kTigerSBoxes[0][0], 0x02AAB17CF7E90C5Eu);
    EXPECT_EQ(kTigerSBoxes[1][0], 0xE6A6BE5A05A12138u);
    EXPECT_EQ(kTigerSBoxes[2][0], 0xF49FCC2FF1DAF39Bu);
    EXPECT_EQ(kTigerSBoxes[3][0], 0x5B0E608526323C55u);
}

// However the message is split, between calls Index counts the bytes waiting in Block, Block
// holds the message's last Index bytes, and LengthBits the bits of the blocks compressed before.
// A call with no bytes (and no buffer) changes nothing.
TEST(TigerState, IndexBlockAndLengthBitsBetweenCalls)
{
    std::mt19937 rng(8);
    const std::string message = RandomBytes(rng, 5000);
    TTigerState state;
    TigerInit(state);
    std::size_t fed = 0;
    for (const std::string_view piece : RandomPieces(rng, message, 300)) {
        TigerUpdate(state, Bytes(piece), static_cast<std::uint32_t>(piece.size()), 3);
        TigerUpdate(state, nullptr, 0, 3);
        fed += piece.size();
        ASSERT_EQ(state.Index, fed % 64) << fed;
        ASSERT_EQ(state.LengthBits, fed / 64 * 512) << fed;
        ASSERT_EQ(std::memcmp(state.Block.data(), message.data() + fed - state.Index, state.Index), 0) << fed;
    }
}

// Hashing gigabytes in a test takes too long, so the state counts some more blocks as though they
// had gone by; only the length field of the last block sees them. Expected values from
// tests/data/tiger_reference.py --skip BYTES --text abc (and --passes 4 for the last).
TEST(TigerState, LengthFieldOfLongMessages)
{
    struct TCase
    {
        std::uint64_t Skipped;
        std::int32_t Passes;
        const char* Expected;
    };
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    constexpr TCase kCases[] = {
        {kGiB / 2, 3, "a7c8bdc4f4b6fad96a7fde6e0d947c47ddbbff74f6bfdd96"}, // bit count past 32 bits
        {4 * kGiB, 3, "08cf8463680856a3900ab9f8f1fe8ff945f8416c13ed0b56"},
        {21 * kGiB + kGiB / 2 + 64, 3, "9bda51278317a28b339093b74d557c26ea296d5eed3b23d5"},
        {4 * kGiB, 4, "6e5b68916411d273c522b98115fba22915bae605c22151fa"},
    };
    for (const TCase& c : kCases) {
        TTigerState state;
        TigerInit(state);
        TigerUpdate(state, Bytes("abc"), 3, c.Passes);
        state.LengthBits += c.Skipped * 8;
        EXPECT_EQ(Final(state, 192, c.Passes), c.Expected) << c.Skipped << " bytes skipped, " << c.Passes << " passes";
    }
}

// The result has 192 bits; asking for more prints those and reads nothing past them.
TEST(TigerFinal, BitsCutTheWordsAndStopAt192)
{
    constexpr std::string_view kEmpty = "24f0130c63ac933216166e76b1bb925ff373de2d49584e7a";
    for (const std::uint16_t bits : {0, 8, 64, 72, 128, 160, 192, 200, 256, 0xFFFF}) {
        TTigerState state;
        TigerInit(state);
        EXPECT_EQ(Final(state, bits), kEmpty.substr(0, std::min<std::size_t>(bits / 4, 48))) << bits << " bits";
    }
}

} // namespace
