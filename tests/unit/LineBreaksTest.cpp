// Both ways of finding line breaks give, for every 64 bytes, exactly the bits a byte-by-byte look gives.
#include "passwords/LineBreaks.h"

#include <gtest/gtest.h>
#include <random>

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

} // namespace
