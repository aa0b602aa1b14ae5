// SHA512Avx2.cpp: SHA-512 with the message schedule two words at a time on vector registers. The
// portable compression spends about as many operations expanding the message as running the steps;
// here the vector units expand it, eight steps ahead of its use, while the integer units run the steps
// from a table of message words plus constants.
#include "hash/SHA512Avx2.h"

#include "common/CpuFeatures.h"
#include "hash/SHA2Round.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define VX_AVX2_TARGET __attribute__((target("avx2,bmi2")))
// Forced inline, so that the eight working words stay in registers through all 80 steps.
#define VX_AVX2_INLINE VX_AVX2_TARGET __attribute__((always_inline)) inline

namespace {

// Pair J holds words 2J and 2J + 1; the ring X keeps the last eight pairs, pair J in X[J % 8].
using TPairs = __m128i[8];

template <int Bits>
VX_AVX2_INLINE __m128i RotR(__m128i x)
{
    return _mm_or_si128(_mm_srli_epi64(x, Bits), _mm_slli_epi64(x, 64 - Bits));
}

VX_AVX2_INLINE __m128i sigma0(__m128i x)
{
    return _mm_xor_si128(_mm_xor_si128(RotR<1>(x), RotR<8>(x)), _mm_srli_epi64(x, 7));
}

VX_AVX2_INLINE __m128i sigma1(__m128i x)
{
    return _mm_xor_si128(_mm_xor_si128(RotR<19>(x), RotR<61>(x)), _mm_srli_epi64(x, 6));
}

VX_AVX2_INLINE void StoreWordsPlusConstants(std::uint64_t* WK, int J, __m128i Pair)
{
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSHA512K + 2 * J));
    _mm_store_si128(reinterpret_cast<__m128i*>(WK + 2 * J), _mm_add_epi64(Pair, k));
}

// Words 2J and 2J + 1 (J from 8 on) from the eight pairs before them; neither needs the other.
template <int J>
VX_AVX2_INLINE void ExpandPair(TPairs& X, std::uint64_t* WK)
{
    __m128i& oldest = X[J % 8];                                            // words 2J - 16, 2J - 15
    const __m128i w15 = _mm_alignr_epi8(X[(J + 1) % 8], oldest, 8);        // words 2J - 15, 2J - 14
    const __m128i w7 = _mm_alignr_epi8(X[(J + 5) % 8], X[(J + 4) % 8], 8); // words 2J - 7, 2J - 6
    const __m128i w2 = X[(J + 7) % 8];                                     // words 2J - 2, 2J - 1
    oldest = _mm_add_epi64(_mm_add_epi64(oldest, sigma0(w15)), _mm_add_epi64(w7, sigma1(w2)));
    StoreWordsPlusConstants(WK, J, oldest);
}

// Steps 8G to 8G + 7, and the words of steps 8G + 16 to 8G + 23 beside them.
template <int G, class TWord>
VX_AVX2_INLINE void Steps8(TWord& a, TWord& b, TWord& c, TWord& d, TWord& e, TWord& f, TWord& g, TWord& h, TPairs& X,
                           std::uint64_t* WK)
{
    SHA2Steps8<TSHA512Rules, 8 * G>(a, b, c, d, e, f, g, h, [WK](auto Step) { return WK[decltype(Step)::value]; });
    if constexpr (G < 8) {
        ExpandPair<4 * G + 8>(X, WK);
        ExpandPair<4 * G + 9>(X, WK);
        ExpandPair<4 * G + 10>(X, WK);
        ExpandPair<4 * G + 11>(X, WK);
    }
}

template <int... G>
VX_AVX2_INLINE void AllSteps(std::array<std::uint64_t, 8>& H, TPairs& X, std::uint64_t* WK,
                             std::integer_sequence<int, G...>)
{
    std::uint64_t a = H[0], b = H[1], c = H[2], d = H[3], e = H[4], f = H[5], g = H[6], h = H[7];
    (Steps8<G>(a, b, c, d, e, f, g, h, X, WK), ...);
    H[0] += a;
    H[1] += b;
    H[2] += c;
    H[3] += d;
    H[4] += e;
    H[5] += f;
    H[6] += g;
    H[7] += h;
}

VX_AVX2_TARGET void SHA512Blocks(std::array<std::uint64_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    const __m128i reverseWordBytes = _mm_set_epi64x(0x08090a0b0c0d0e0f, 0x0001020304050607);
    alignas(16) std::uint64_t wk[80];
    for (; BlockCount > 0; --BlockCount, Blocks += 128) {
        TPairs x;
        for (int j = 0; j < 8; ++j) {
            x[j] =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * j)), reverseWordBytes);
            StoreWordsPlusConstants(wk, j, x[j]);
        }
        AllSteps(H, x, wk, std::make_integer_sequence<int, 10>());
    }
}

} // namespace

bool SHA512CompressAvx2(std::array<std::uint64_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    if (!CpuHas(TCpuFeature::Avx2))
        return false;
    SHA512Blocks(H, Blocks, BlockCount);
    return true;
}

#else

bool SHA512CompressAvx2(std::array<std::uint64_t, 8>&, const std::uint8_t*, std::size_t)
{
    return false;
}

#endif
