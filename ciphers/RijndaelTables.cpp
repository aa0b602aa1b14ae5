// RijndaelTables.cpp: the Rijndael tables, computed at compile time from the arithmetic of
// GF(2^8) modulo x^8 + x^4 + x^3 + x + 1 (FIPS-197 sections 4 and 5).
#include "ciphers/RijndaelTables.h"

#include <bit>

namespace {

consteval std::uint8_t Times2(std::uint8_t a)
{
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

consteval std::uint8_t Multiply(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1, a = Times2(a))
        if (b & 1)
            product ^= a;
    return product;
}

// a^254 is the multiplicative inverse of a, and 0 for a = 0 as SubBytes wants it.
consteval std::uint8_t Inverse(std::uint8_t a)
{
    std::uint8_t result = 1;
    for (int bit = 7; bit >= 0; --bit) {
        result = Multiply(result, result);
        if ((254 >> bit) & 1)
            result = Multiply(result, a);
    }
    return result;
}

// The affine transformation of SubBytes: b ^ rotl(b,1) ^ rotl(b,2) ^ rotl(b,3) ^ rotl(b,4) ^ 0x63.
consteval std::uint8_t SubByte(std::uint8_t a)
{
    const std::uint8_t b = Inverse(a);
    return static_cast<std::uint8_t>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3) ^ std::rotl(b, 4) ^ 0x63);
}

consteval TRijnByteTable MakeSBox()
{
    TRijnByteTable box{};
    for (int x = 0; x < 256; ++x)
        box[x] = SubByte(static_cast<std::uint8_t>(x));
    return box;
}

consteval TRijnByteTable MakeInvSBox(const TRijnByteTable& box)
{
    TRijnByteTable inverse{};
    for (int x = 0; x < 256; ++x)
        inverse[box[x]] = static_cast<std::uint8_t>(x);
    return inverse;
}

consteval std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3)
{
    return r0 | std::uint32_t{r1} << 8 | std::uint32_t{r2} << 16 | std::uint32_t{r3} << 24;
}

// Row 0 of a column mixed by the circulant matrix with first column (c0, c1, c2, c3); a byte in
// row k gives the same column rotated down by k rows.
consteval std::array<TRijnWordTable, 4> MakeMixTables(const TRijnByteTable& substitute, std::array<std::uint8_t, 4> c)
{
    std::array<TRijnWordTable, 4> tables{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = substitute[x];
        const std::uint32_t word = Column(Multiply(c[0], s), Multiply(c[1], s), Multiply(c[2], s), Multiply(c[3], s));
        for (int k = 0; k < 4; ++k)
            tables[k][x] = std::rotl(word, 8 * k);
    }
    return tables;
}

consteval TRijnByteTable MakeIdentity()
{
    TRijnByteTable identity{};
    for (int x = 0; x < 256; ++x)
        identity[x] = static_cast<std::uint8_t>(x);
    return identity;
}

consteval std::array<std::uint32_t, 10> MakeRoundConstants()
{
    std::array<std::uint32_t, 10> rcon{};
    std::uint8_t x = 1;
    for (auto& r : rcon) {
        r = x;
        x = Times2(x);
    }
    return rcon;
}

constexpr std::array<std::uint8_t, 4> kMix = {2, 1, 1, 3};
constexpr std::array<std::uint8_t, 4> kInvMix = {0x0E, 0x09, 0x0D, 0x0B};
constexpr TRijnByteTable kSBox = MakeSBox();

} // namespace

alignas(64) constinit const TRijnByteTable kRijnSBox = kSBox;
alignas(64) constinit const TRijnByteTable kRijnInvSBox = MakeInvSBox(kSBox);
alignas(64) constinit const std::array<TRijnWordTable, 4> kRijnForward = MakeMixTables(kSBox, kMix);
alignas(64) constinit const std::array<TRijnWordTable, 4> kRijnInverse = MakeMixTables(MakeInvSBox(kSBox), kInvMix);
alignas(64) constinit const std::array<TRijnWordTable, 4> kRijnInvMix = MakeMixTables(MakeIdentity(), kInvMix);
constinit const std::array<std::uint32_t, 10> kRijnRoundConstants = MakeRoundConstants();
