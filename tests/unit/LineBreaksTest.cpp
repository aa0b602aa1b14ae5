// Both ways of finding line breaks give, for every 64 bytes, exactly the bits a byte-by-byte look gives,
// and both ways of counting line feeds the count a byte-by-byte look gives.
#include "passwords/LineBreaks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

TBreakBits ByteByByte(const char* Bytes)
{
    TBreakBits bits{0, 0};
    for (int i = 0; i < 64; ++i) {
        bits.Lf |= std::uint64_t(Bytes[i] == '\n') << i;
        bits.Cr |= std::uint64_t(Bytes[i] == '\r') << i;
    }
    return bits;
}

// Breaks among their near neighbours: values one bit or one step away, the same with the top bit set
// (where a word-at-a-time compare could borrow or carry into the next byte), zero and 0xff.
TEST(LineBreaks, EveryFormMarksExactlyTheBreaks)
{
    const unsigned char kTricky[] = {'\n', '\r', 0x0b, 0x0c, 0x09, 0x0e, 0x8a, 0x8d, 0x00, 0xff, 0x80, 0x7f, 'a'};
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> pick(0, sizeof kTricky - 1), any(0, 255), mode(0, 2);
    alignas(16) char block[64 + 1]; // +1: the forms must also read an unaligned block
    for (int round = 0; round < 200000; ++round) {
        const bool dense = mode(random) != 0;
        for (char& b : block)
            b = static_cast<char>(dense ? kTricky[pick(random)] : any(random));
        const char* bytes = block + (round & 1);
        const TBreakBits expected = ByteByByte(bytes);
        ASSERT_EQ(BreakBitsPortable(bytes), expected) << "round " << round;
#ifdef __SSE2__
        ASSERT_EQ(BreakBitsSse2(bytes), expected) << "round " << round;
#endif
    }
}

// Feeds counted in runs of every length from every alignment, past the 255 steps a lane can count.
TEST(LineBreaks, EveryFormCountsTheLineFeeds)
{
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> any(0, 255), mode(0, 3);
    std::vector<char> bytes(6000);
    for (int round = 0; round < 3000; ++round) {
        const int m = mode(random);
        for (char& b : bytes)
            b = m == 0 ? '\n'
                       : static_cast<char>(m == 1 && any(random) < 128 ? 0x0a ^ (any(random) & 0x80) : any(random));
        const std::size_t start = static_cast<std::size_t>(round % 16);
        const std::size_t count = static_cast<std::size_t>(round) * 7 % (bytes.size() - start);
        const auto expected =
            static_cast<std::uint64_t>(std::count(bytes.begin() + start, bytes.begin() + start + count, '\n'));
        ASSERT_EQ(LineFeedsPortable(bytes.data() + start, count), expected) << "round " << round;
#ifdef __SSE2__
        ASSERT_EQ(LineFeedsSse2(bytes.data() + start, count), expected) << "round " << round;
#endif
    }
}

} // namespace
