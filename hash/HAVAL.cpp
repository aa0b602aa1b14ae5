// HAVAL.cpp: HAVAL (Zheng, Pieprzyk and Seberry, 1992) with 3, 4 or 5 passes, padded with 0x80.
// The constants are in HAVALTables.cpp.
#include "hash/HAVAL.h"

#include "hash/CryptoUtils.h"
#include "hash/HAVALTables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

using TFingerprint = std::array<std::uint32_t, 8>;

// The first padding byte is 0x80 where the published HAVAL has 0x01; the self-test values of this
// library depend on it.
constexpr std::array<std::uint8_t, 128> kPadding = {0x80};
constexpr std::uint8_t kVersion = 1;

// The Boolean functions F1 to F5 of arguments x6 ... x0, factored from the published sums of
// products to save operations.
template <int F>
constexpr std::uint32_t Boolean(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                                std::uint32_t x2, std::uint32_t x1, std::uint32_t x0)
{
    if constexpr (F == 1)
        return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
    else if constexpr (F == 2)
        return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
    else if constexpr (F == 3)
        return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
    else if constexpr (F == 4)
        return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^ (x2 & x6) ^ x0;
    else
        return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

// The input permutations: kPermutation[Passes - 3][pass] names, for the arguments x6 ... x0 of the
// pass's function in that order, the working word x0 to x6 that each one takes.
// clang-format off
constexpr std::uint8_t kPermutation[3][5][7] = {
    {{1, 0, 3, 5, 6, 2, 4}, {4, 2, 1, 0, 5, 3, 6}, {6, 1, 2, 3, 4, 5, 0}},
    {{2, 6, 1, 4, 5, 3, 0}, {3, 5, 2, 0, 1, 6, 4}, {1, 4, 3, 6, 0, 2, 5}, {6, 4, 0, 5, 2, 1, 3}},
    {{3, 4, 1, 0, 5, 2, 6}, {6, 2, 1, 0, 3, 4, 5}, {2, 6, 0, 4, 3, 1, 5}, {1, 5, 3, 2, 0, 4, 6},
     {2, 5, 0, 6, 4, 3, 1}},
};

// The message word of each step, pass by pass.
constexpr std::uint8_t kWordOrder[5][32] = {
    { 0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    { 5, 14, 26, 18, 11, 28,  7, 16,  0, 23, 20, 22,  1, 10,  4,  8,
     30,  3, 21,  9, 17, 24, 29,  6, 19, 12, 15, 13,  2, 25, 31, 27},
    {19,  9,  4, 20, 28, 17,  8, 22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15,  7,  3,  1,  0, 18, 27, 13,  6, 21, 10, 23, 11,  5,  2},
    {24,  4,  0, 14,  2,  7, 28, 23, 26,  6, 30, 20, 18, 25, 19,  3,
     22, 11, 31, 21,  8, 27, 12,  9,  1, 29,  5, 15, 17, 10, 16, 13},
    {27,  3, 21, 26, 17, 11, 20, 29, 19,  0, 12,  7, 13,  8, 31, 10,
      5,  9, 14, 30, 18,  6, 28, 24,  2, 23, 16, 22,  4,  1, 25, 15},
};
// clang-format on

template <int Pass, int I>
std::uint32_t RoundConstant()
{
    if constexpr (Pass == 0)
        return 0;
    else
        return kHavalRoundConstants[32 * (Pass - 1) + I];
}

// Step J of a compression with Passes passes. The working words take the next role at every step,
// so the roles move instead of the values: at step J the word replaced (x7) is t[(7 - J) mod 8],
// and x_k is t[(k - J) mod 8]. Always inlined: only then do the eight words stay in registers,
// and at 160 steps the compiler's own limits stop inlining part-way.
template <int Passes, int J>
[[gnu::always_inline]] inline void Step(TFingerprint& t, const std::uint8_t* Block)
{
    constexpr int pass = J / 32, i = J % 32;
    constexpr auto& phi = kPermutation[Passes - 3][pass];
    constexpr auto x = [](int k) { return (k - J % 8 + 8) % 8; };
    const std::uint32_t f = Boolean<pass + 1>(t[x(phi[0])], t[x(phi[1])], t[x(phi[2])], t[x(phi[3])], t[x(phi[4])],
                                              t[x(phi[5])], t[x(phi[6])]);
    std::uint32_t& target = t[x(7)];
    target = RotR32(f, 7) + RotR32(target, 11) + LoadLittleEndian<std::uint32_t>(Block + 4 * kWordOrder[pass][i]) +
             RoundConstant<pass, i>();
}

template <int Passes, int... J>
void Compress(TFingerprint& Fingerprint, const std::uint8_t* Block, std::integer_sequence<int, J...>)
{
    TFingerprint t = Fingerprint;
    (Step<Passes, J>(t, Block), ...);
    for (std::size_t i = 0; i < t.size(); ++i)
        Fingerprint[i] += t[i];
}

// P is 3, 4 or 5.
void CompressBlock(TFingerprint& Fingerprint, const std::uint8_t* Block, std::uint32_t P)
{
    if (P == 3)
        Compress<3>(Fingerprint, Block, std::make_integer_sequence<int, 96>());
    else if (P == 4)
        Compress<4>(Fingerprint, Block, std::make_integer_sequence<int, 128>());
    else
        Compress<5>(Fingerprint, Block, std::make_integer_sequence<int, 160>());
}

// Passes below 3 count as 3 and above 5 as 5.
std::uint32_t ClampPasses(std::uint32_t Passes)
{
    return std::clamp<std::uint32_t>(Passes, 3, 5);
}

std::uint32_t BufferedBytes(const THavalState& State)
{
    return (State.Count[0] >> 3) & 127;
}

// Zeroes the state block; the empty asm keeps the compiler from dropping the stores as dead.
void Wipe(THavalState& State)
{
    std::memset(&State, 0, sizeof State);
    __asm__ __volatile__("" : : "r"(&State) : "memory");
}

} // namespace

void HavalInit(THavalState& State)
{
    State.Count = {0, 0};
    State.Fingerprint = kHavalInitialFingerprint;
}

void HavalCompress(THavalState& State, std::uint32_t Passes)
{
    CompressBlock(State.Fingerprint, State.Buffer.data(), ClampPasses(Passes));
}

void HavalUpdate(THavalState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::uint32_t Passes)
{
    if (Length == 0) // Buffer may then be null, which memcpy must not see
        return;
    const std::uint32_t p = ClampPasses(Passes);
    std::uint32_t rmd = BufferedBytes(State);
    const std::uint32_t fill = 128 - rmd;
    const std::uint32_t bits = Length << 3;
    State.Count[0] += bits;
    if (State.Count[0] < bits)
        ++State.Count[1];
    State.Count[1] += Length >> 29;

    // Complete the block begun by earlier calls, then compress whole blocks straight from Buffer:
    // the same blocks as collecting every byte in State.Buffer, without the copies. The
    // comparisons are written so that no sum can wrap for lengths near 2^32.
    std::uint32_t i = 0;
    if (Length >= fill) {
        std::memcpy(State.Buffer.data() + rmd, Buffer, fill);
        HavalCompress(State, p);
        for (i = fill; Length - i >= 128; i += 128)
            CompressBlock(State.Fingerprint, Buffer + i, p);
        rmd = 0;
    }
    std::memcpy(State.Buffer.data() + rmd, Buffer + i, Length - i);
}

void HavalTailor(THavalState& State, std::uint32_t Bits)
{
    auto& h = State.Fingerprint;
    const std::uint32_t x4 = h[4], x5 = h[5], x6 = h[6], x7 = h[7];
    // clang-format off
    switch (Bits) {
    case 128:
        h[0] += RotR32((x7 & 0x000000FF) | (x6 & 0xFF000000) | (x5 & 0x00FF0000) | (x4 & 0x0000FF00), 8);
        h[1] += RotR32((x7 & 0x0000FF00) | (x6 & 0x000000FF) | (x5 & 0xFF000000) | (x4 & 0x00FF0000), 16);
        h[2] += RotR32((x7 & 0x00FF0000) | (x6 & 0x0000FF00) | (x5 & 0x000000FF) | (x4 & 0xFF000000), 24);
        h[3] +=         (x7 & 0xFF000000) | (x6 & 0x00FF0000) | (x5 & 0x0000FF00) | (x4 & 0x000000FF);
        break;
    case 160:
        h[0] += RotR32( (x7 & 0x0000003F) | (x6 & 0xFE000000) | (x5 & 0x01F80000), 19);
        h[1] += RotR32( (x7 & 0x00000FC0) | (x6 & 0x0000003F) | (x5 & 0xFE000000), 25);
        h[2] +=         (x7 & 0x0007F000) | (x6 & 0x00000FC0) | (x5 & 0x0000003F);
        h[3] +=        ((x7 & 0x01F80000) | (x6 & 0x0007F000) | (x5 & 0x00000FC0)) >> 6;
        h[4] +=        ((x7 & 0xFE000000) | (x6 & 0x01F80000) | (x5 & 0x0007F000)) >> 12;
        break;
    case 192:
        h[0] += RotR32( (x7 & 0x0000001F) | (x6 & 0xFC000000), 26);
        h[1] +=         (x7 & 0x000003E0) | (x6 & 0x0000001F);
        h[2] +=        ((x7 & 0x0000FC00) | (x6 & 0x000003E0)) >> 5;
        h[3] +=        ((x7 & 0x001F0000) | (x6 & 0x0000FC00)) >> 10;
        h[4] +=        ((x7 & 0x03E00000) | (x6 & 0x001F0000)) >> 16;
        h[5] +=        ((x7 & 0xFC000000) | (x6 & 0x03E00000)) >> 21;
        break;
    case 224:
        h[0] += (x7 >> 27) & 0x1F;
        h[1] += (x7 >> 22) & 0x1F;
        h[2] += (x7 >> 18) & 0x0F;
        h[3] += (x7 >> 13) & 0x1F;
        h[4] += (x7 >>  9) & 0x0F;
        h[5] += (x7 >>  4) & 0x1F;
        h[6] +=  x7        & 0x0F;
        break;
    default: // 256 bits: all eight words as they are
        break;
    }
    // clang-format on
}

void HavalFinal(THavalState& State, std::uint32_t Passes, std::uint32_t Bits, std::string& Digest)
{
    const std::uint32_t p = ClampPasses(Passes);
    // The tail records the output size, the passes, the version and the message length in bits,
    // taken before the padding counts in.
    std::array<std::uint8_t, 10> tail;
    tail[0] = static_cast<std::uint8_t>(((Bits & 3) << 6) | ((p & 7) << 3) | kVersion);
    tail[1] = static_cast<std::uint8_t>(Bits >> 2);
    for (std::size_t i = 0; i < 4; ++i) {
        tail[2 + i] = static_cast<std::uint8_t>(State.Count[0] >> (8 * i));
        tail[6 + i] = static_cast<std::uint8_t>(State.Count[1] >> (8 * i));
    }
    // Pad to 118 bytes into a block, leaving just the room of the tail; from 118 buffered bytes on
    // the tail no longer fits, and the padding runs to the end of the next block.
    const std::uint32_t rmd = BufferedBytes(State);
    const std::uint32_t padLen = rmd < 118 ? 118 - rmd : 246 - rmd;
    HavalUpdate(State, kPadding.data(), padLen, p);
    HavalUpdate(State, tail.data(), tail.size(), p);
    HavalTailor(State, Bits);

    // Each word least significant byte first.
    Digest.clear();
    for (std::size_t i = 0; i < Bits / 32; ++i)
        AppendHex(Digest, 8, Swap32(State.Fingerprint[i]));
    Wipe(State);
}
