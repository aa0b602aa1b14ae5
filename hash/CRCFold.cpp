// CRCFold.cpp: CRC-32 by folding with carry-less multiplication (PCLMULQDQ, and VPCLMULQDQ on YMM
// registers where the processor has it).
//
// A CRC register is the remainder of the message, times x^32, modulo P. Read 16 bytes as a
// polynomial A of degree below 128; the next 16 bytes B follow it, so together they are
// A * x^128 + B. With A = High * x^64 + Low, that is congruent to High * (x^192 mod P) +
// Low * (x^128 mod P) + B: two multiplications of 64 by 32 bits bring A alongside B. Folding by D
// bits at a time works alike with x^(D + 64) and x^D, so several accumulators can run side by side
// and be folded into one at the end. The register before the run is XORed into the first 32 bits of
// the message, which the remainder then carries the same way. The last 16 bytes left over are turned
// into the register by the byte tables, from a register of 0.
//
// In the reflected order the first message bit is the lowest bit of the first byte, so a 16-byte
// block loaded as it is holds A with its degrees reversed; a carry-less product of two such reversed
// 64-bit halves comes out reversed within 128 bits and one bit short, which the constants make up by
// carrying one power of x less. In the MSB-first order each block is byte-reversed on loading.
#include "hash/CRCFold.h"

#include "common/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define VX_CLMUL_TARGET __attribute__((target("pclmul,ssse3")))
#define VX_CLMUL_INLINE VX_CLMUL_TARGET __attribute__((always_inline)) inline
#define VX_VCLMUL_TARGET __attribute__((target("vpclmulqdq,pclmul,avx2")))
#define VX_VCLMUL_INLINE VX_VCLMUL_TARGET __attribute__((always_inline)) inline

namespace {

// x^N modulo P, with the coefficient of x^i in bit i.
consteval std::uint64_t XPowerModP(int N)
{
    std::uint32_t r = 1;
    for (int i = 0; i < N; ++i)
        r = (r & 0x80000000) ? (r << 1) ^ 0x04C11DB7 : r << 1;
    return r;
}

consteval std::uint64_t Reverse64(std::uint64_t x)
{
    std::uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        r |= ((x >> i) & 1) << (63 - i);
    return r;
}

// The multipliers that move 16 bytes D bits further on: Low takes the low 64 bits of the block,
// High the high 64 bits.
struct TFoldConstants
{
    std::uint64_t Low, High;
};

template <bool Reflected>
consteval TFoldConstants FoldBy(int D)
{
    if constexpr (Reflected)
        return {Reverse64(XPowerModP(D + 63)), Reverse64(XPowerModP(D - 1))};
    else
        return {XPowerModP(D), XPowerModP(D + 64)};
}

// Whole runs shorter than these gain nothing over the tables, or over 16-byte folding.
constexpr std::size_t kLeastToFold = 64;
constexpr std::size_t kLeastToFoldWide = 256;

VX_CLMUL_INLINE __m128i ReverseBytes()
{
    return _mm_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f);
}

VX_CLMUL_INLINE __m128i Constants(TFoldConstants K)
{
    return _mm_set_epi64x(static_cast<long long>(K.High), static_cast<long long>(K.Low));
}

// 16 message bytes as the polynomial, highest degree first in the order of the CRC type.
template <bool Reflected>
VX_CLMUL_INLINE __m128i Load(const std::uint8_t* Bytes)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes));
    if constexpr (Reflected)
        return block;
    else
        return _mm_shuffle_epi8(block, ReverseBytes());
}

// The register before the run, placed over the first 32 message bits.
template <bool Reflected>
VX_CLMUL_INLINE __m128i RegisterBits(std::uint32_t Register)
{
    const int r = static_cast<int>(Register);
    return Reflected ? _mm_set_epi32(0, 0, 0, r) : _mm_set_epi32(r, 0, 0, 0);
}

VX_CLMUL_INLINE __m128i Fold(__m128i A, __m128i K, __m128i Next)
{
    const __m128i low = _mm_clmulepi64_si128(A, K, 0x00), high = _mm_clmulepi64_si128(A, K, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), Next);
}

// Folds the last block in, if the run has one left, and writes the remainder in message byte order.
template <bool Reflected>
VX_CLMUL_INLINE std::size_t Finish(__m128i A, const std::uint8_t* Buffer, std::size_t Blocks, std::size_t Done,
                                   std::uint8_t (&Rest)[16])
{
    const __m128i by1 = Constants(FoldBy<Reflected>(128));
    for (; Done < Blocks; ++Done)
        A = Fold(A, by1, Load<Reflected>(Buffer + 16 * Done));
    if constexpr (!Reflected)
        A = _mm_shuffle_epi8(A, ReverseBytes());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Rest), A);
    return 16 * Blocks;
}

// Four accumulators 16 bytes apart, each folded 64 bytes on per step. Length >= 64.
template <bool Reflected>
VX_CLMUL_TARGET std::size_t Fold16(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length,
                                   std::uint8_t (&Rest)[16])
{
    const std::size_t blocks = Length / 16;
    __m128i x[4];
    for (std::size_t i = 0; i < 4; ++i)
        x[i] = Load<Reflected>(Buffer + 16 * i);
    x[0] = _mm_xor_si128(x[0], RegisterBits<Reflected>(Register));
    const __m128i by4 = Constants(FoldBy<Reflected>(4 * 128));
    std::size_t done = 4;
    for (; done + 4 <= blocks; done += 4)
        for (std::size_t i = 0; i < 4; ++i)
            x[i] = Fold(x[i], by4, Load<Reflected>(Buffer + 16 * (done + i)));
    const __m128i by1 = Constants(FoldBy<Reflected>(128));
    const __m128i a = Fold(Fold(Fold(x[0], by1, x[1]), by1, x[2]), by1, x[3]);
    return Finish<Reflected>(a, Buffer, blocks, done, Rest);
}

VX_VCLMUL_INLINE __m256i Wide(__m128i Low, __m128i High)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Low), High, 1);
}

template <bool Reflected>
VX_VCLMUL_INLINE __m256i Load32(const std::uint8_t* Bytes)
{
    const __m256i blocks = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Bytes));
    if constexpr (Reflected)
        return blocks;
    else
        return _mm256_shuffle_epi8(blocks, _mm256_broadcastsi128_si256(ReverseBytes()));
}

VX_VCLMUL_INLINE __m256i Fold(__m256i A, __m256i K, __m256i Next)
{
    const __m256i low = _mm256_clmulepi64_epi128(A, K, 0x00), high = _mm256_clmulepi64_epi128(A, K, 0x11);
    return _mm256_xor_si256(_mm256_xor_si256(low, high), Next);
}

// The same on YMM registers: four accumulators of two blocks, folded 128 bytes on per step. Length >= 128.
template <bool Reflected>
VX_VCLMUL_TARGET std::size_t Fold32(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length,
                                    std::uint8_t (&Rest)[16])
{
    const std::size_t pairs = Length / 32;
    __m256i y[4];
    for (std::size_t i = 0; i < 4; ++i)
        y[i] = Load32<Reflected>(Buffer + 32 * i);
    y[0] = _mm256_xor_si256(y[0], Wide(RegisterBits<Reflected>(Register), _mm_setzero_si128()));
    const __m128i by8 = Constants(FoldBy<Reflected>(8 * 128));
    const __m256i wideBy8 = Wide(by8, by8);
    std::size_t done = 4;
    for (; done + 4 <= pairs; done += 4)
        for (std::size_t i = 0; i < 4; ++i)
            y[i] = Fold(y[i], wideBy8, Load32<Reflected>(Buffer + 32 * (done + i)));
    const __m128i by2 = Constants(FoldBy<Reflected>(2 * 128));
    const __m256i wideBy2 = Wide(by2, by2);
    __m256i a = Fold(Fold(Fold(y[0], wideBy2, y[1]), wideBy2, y[2]), wideBy2, y[3]);
    for (; done < pairs; ++done)
        a = Fold(a, wideBy2, Load32<Reflected>(Buffer + 32 * done));
    const __m128i by1 = Constants(FoldBy<Reflected>(128));
    const __m128i one = Fold(_mm256_castsi256_si128(a), by1, _mm256_extracti128_si256(a, 1));
    return Finish<Reflected>(one, Buffer, Length / 16, 2 * pairs, Rest);
}

template <bool Reflected>
std::size_t FoldRun(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length, std::uint8_t (&Rest)[16])
{
    if (Length >= kLeastToFoldWide && CpuHas(TCpuFeature::Vpclmulqdq) && CpuHas(TCpuFeature::Pclmul) &&
        CpuHas(TCpuFeature::Avx2))
        return Fold32<Reflected>(Register, Buffer, Length, Rest);
    if (Length >= kLeastToFold && CpuHas(TCpuFeature::Pclmul) && CpuHas(TCpuFeature::Ssse3))
        return Fold16<Reflected>(Register, Buffer, Length, Rest);
    return 0;
}

} // namespace

std::size_t CRC32FoldMsbFirst(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length,
                              std::uint8_t (&Rest)[16])
{
    return FoldRun<false>(Register, Buffer, Length, Rest);
}

std::size_t CRC32FoldReflected(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length,
                               std::uint8_t (&Rest)[16])
{
    return FoldRun<true>(Register, Buffer, Length, Rest);
}

#else

std::size_t CRC32FoldMsbFirst(std::uint32_t, const std::uint8_t*, std::size_t, std::uint8_t (&)[16])
{
    return 0;
}

std::size_t CRC32FoldReflected(std::uint32_t, const std::uint8_t*, std::size_t, std::uint8_t (&)[16])
{
    return 0;
}

#endif
