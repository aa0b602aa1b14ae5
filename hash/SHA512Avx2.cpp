// SHA512Avx2.cpp: SHA-512 with the message schedule on vector registers, two blocks at a time. The
// portable compression spends about as many operations expanding the message as running the steps;
// here each 256-bit register holds the same two words of two blocks, one per 128-bit lane, so one
// vector operation expands both. The integer units run the first block's steps while the vector units
// expand the words of both, eight steps ahead of their use; the second block's steps then run from
// words ready in a table. A last odd block goes the same way on its own.
#include "hash/SHA512Avx2.h"

#include "common/CpuFeatures.h"
#include "hash/SHA2Round.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define VX_AVX2_TARGET __attribute__((target("avx2,bmi,bmi2")))
// Forced inline, so that the eight working words stay in registers through all 80 steps.
#define VX_AVX2_INLINE VX_AVX2_TARGET __attribute__((always_inline)) inline

namespace {

// Pair J holds words 2J and 2J + 1 of the first block in its low lane and of the second in its high
// lane; the ring X keeps the last eight pairs, pair J in X[J % 8].
using TPairs = __m256i[8];
// Message word plus constant of each step, for both blocks: pair J at 4J, the second block's words
// after the first's, as one 256-bit store leaves them.
using TWordsPlusConstants = std::uint64_t[4 * 40];

template <int Bits>
VX_AVX2_INLINE __m256i RotR(__m256i x)
{
    return _mm256_or_si256(_mm256_srli_epi64(x, Bits), _mm256_slli_epi64(x, 64 - Bits));
}

VX_AVX2_INLINE __m256i sigma0(__m256i x)
{
    return _mm256_xor_si256(_mm256_xor_si256(RotR<1>(x), RotR<8>(x)), _mm256_srli_epi64(x, 7));
}

VX_AVX2_INLINE __m256i sigma1(__m256i x)
{
    return _mm256_xor_si256(_mm256_xor_si256(RotR<19>(x), RotR<61>(x)), _mm256_srli_epi64(x, 6));
}

VX_AVX2_INLINE void StoreWordsPlusConstants(TWordsPlusConstants& WK, int J, __m256i Pair)
{
    const __m256i k = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kSHA512K + 2 * J)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(WK + 4 * J), _mm256_add_epi64(Pair, k));
    // The steps read their words back from memory, one load folded into an addition each; without
    // this the compiler moves them out of the vector registers, which costs the integer units more.
    __asm__ volatile("" : : "r"(WK) : "memory");
}

// Words 2J and 2J + 1 (J from 8 on) from the eight pairs before them; neither needs the other.
template <int J>
VX_AVX2_INLINE void ExpandPair(TPairs& X, TWordsPlusConstants& WK)
{
    __m256i& oldest = X[J % 8];                                               // words 2J - 16, 2J - 15
    const __m256i w15 = _mm256_alignr_epi8(X[(J + 1) % 8], oldest, 8);        // words 2J - 15, 2J - 14
    const __m256i w7 = _mm256_alignr_epi8(X[(J + 5) % 8], X[(J + 4) % 8], 8); // words 2J - 7, 2J - 6
    const __m256i w2 = X[(J + 7) % 8];                                        // words 2J - 2, 2J - 1
    oldest = _mm256_add_epi64(_mm256_add_epi64(oldest, sigma0(w15)), _mm256_add_epi64(w7, sigma1(w2)));
    StoreWordsPlusConstants(WK, J, oldest);
}

// The word plus constant of a step of one block: Block 0 the first, 1 the second.
template <int Block>
struct TFromTable
{
    const TWordsPlusConstants& WK;
    template <class TStep>
    std::uint64_t operator()(TStep) const
    {
        constexpr int step = TStep::value;
        return WK[4 * (step / 2) + 2 * Block + step % 2];
    }
};

using TWord = std::uint64_t;

// Steps 8G to 8G + 7 of the first block, and the words of steps 8G + 16 to 8G + 23 of both beside them.
template <int G>
VX_AVX2_INLINE void ExpandingSteps8(TWord& a, TWord& b, TWord& c, TWord& d, TWord& e, TWord& f, TWord& g, TWord& h,
                                    TPairs& X, TWordsPlusConstants& WK)
{
    SHA2Steps8<TSHA512Rules, 8 * G, true>(a, b, c, d, e, f, g, h, TFromTable<0>{WK});
    if constexpr (G < 8) {
        ExpandPair<4 * G + 8>(X, WK);
        ExpandPair<4 * G + 9>(X, WK);
        ExpandPair<4 * G + 10>(X, WK);
        ExpandPair<4 * G + 11>(X, WK);
    }
}

VX_AVX2_INLINE void AddInto(std::array<TWord, 8>& H, TWord a, TWord b, TWord c, TWord d, TWord e, TWord f, TWord g,
                            TWord h)
{
    H[0] += a;
    H[1] += b;
    H[2] += c;
    H[3] += d;
    H[4] += e;
    H[5] += f;
    H[6] += g;
    H[7] += h;
}

template <int... G>
VX_AVX2_INLINE void FirstBlock(std::array<TWord, 8>& H, TPairs& X, TWordsPlusConstants& WK,
                               std::integer_sequence<int, G...>)
{
    TWord a = H[0], b = H[1], c = H[2], d = H[3], e = H[4], f = H[5], g = H[6], h = H[7];
    (ExpandingSteps8<G>(a, b, c, d, e, f, g, h, X, WK), ...);
    AddInto(H, a, b, c, d, e, f, g, h);
}

template <int... G>
VX_AVX2_INLINE void SecondBlock(std::array<TWord, 8>& H, const TWordsPlusConstants& WK,
                                std::integer_sequence<int, G...>)
{
    TWord a = H[0], b = H[1], c = H[2], d = H[3], e = H[4], f = H[5], g = H[6], h = H[7];
    (SHA2Steps8<TSHA512Rules, 8 * G, true>(a, b, c, d, e, f, g, h, TFromTable<1>{WK}), ...);
    AddInto(H, a, b, c, d, e, f, g, h);
}

// The blocks at First and Second, in that order; Second may be First again, for a last odd block,
// when Both is false and its steps are not run.
VX_AVX2_TARGET void TwoBlocks(std::array<std::uint64_t, 8>& H, const std::uint8_t* First, const std::uint8_t* Second,
                              bool Both)
{
    const __m256i reverseWordBytes =
        _mm256_broadcastsi128_si256(_mm_set_epi64x(0x08090a0b0c0d0e0f, 0x0001020304050607));
    alignas(32) TWordsPlusConstants wk;
    TPairs x;
    for (int j = 0; j < 8; ++j) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(First + 16 * j));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Second + 16 * j));
        x[j] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), reverseWordBytes);
        StoreWordsPlusConstants(wk, j, x[j]);
    }
    FirstBlock(H, x, wk, std::make_integer_sequence<int, 10>());
    if (Both)
        SecondBlock(H, wk, std::make_integer_sequence<int, 10>());
}

} // namespace

bool SHA512CompressAvx2(std::array<std::uint64_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    if (!CpuHas(TCpuFeature::Avx2) || !CpuHas(TCpuFeature::Bmi2))
        return false;
    for (; BlockCount >= 2; BlockCount -= 2, Blocks += 256)
        TwoBlocks(H, Blocks, Blocks + 128, true);
    if (BlockCount == 1)
        TwoBlocks(H, Blocks, Blocks, false);
    return true;
}

#else

bool SHA512CompressAvx2(std::array<std::uint64_t, 8>&, const std::uint8_t*, std::size_t)
{
    return false;
}

#endif
