// The word helpers every hash algorithm builds on.
#include "hash/CryptoUtils.h"

#include <gtest/gtest.h>

namespace {

// The first argument is the digit count. The value is cut to its low digits, so 0x1234 at 2 gives
// "34". It is zero-padded, so width 20 puts four zeros before sixteen digits, and width 0 gives
// "".
TEST(CryptoUtils, IntToHexStrTakesTheLowDigits)
{
    EXPECT_EQ(IntToHexStr(2, 0xAB), "ab");
    EXPECT_EQ(IntToHexStr(2, 0x1234), "34");
    EXPECT_EQ(IntToHexStr(8, 0x5), "00000005");
    EXPECT_EQ(IntToHexStr(16, 0x0123456789ABCDEFull), "0123456789abcdef");
    EXPECT_EQ(IntToHexStr(20, 0xFFFFFFFFFFFFFFFFull), "0000ffffffffffffffff");
    EXPECT_EQ(IntToHexStr(0, 0xFF), "");
}

TEST(CryptoUtils, RotationsAndSwaps)
{
    EXPECT_EQ(RotL32(0x80000001u, 1), 0x00000003u);
    EXPECT_EQ(RotL32(0x12345678u, 0), 0x12345678u);
    EXPECT_EQ(RotR32(0x00000003u, 1), 0x80000001u);
    EXPECT_EQ(RotR64(0x1ull, 1), 0x8000000000000000ull);
    // A right rotation by 63 is a left rotation by 1. The value doubles to 0x02468ACF13579BDE, and
    // its top bit 0 wraps into bit 0.
    EXPECT_EQ(RotR64(0x0123456789ABCDEFull, 63), 0x02468ACF13579BDEull);
    EXPECT_EQ(Swap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(Swap64(0x1122334455667788ull), 0x8877665544332211ull);
}

} // namespace
