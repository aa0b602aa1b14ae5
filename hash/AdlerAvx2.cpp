// AdlerAvx2.cpp: Adler-32 32 bytes at a time. Over a block b0 ... b31, s1 grows by the sum of the
// bytes and s2 by 32 times s1 before the block plus 32 b0 + 31 b1 + ... + 1 b31. The lanes keep the
// byte sums, the weighted sums, and the running total of the byte sums at the start of each block
// (which is what s2 gains, 32 times over, from the s1 inside the run); they are added up and reduced
// once per run.
#include "hash/AdlerAvx2.h"

#include "common/CpuFeatures.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define VX_AVX2_TARGET __attribute__((target("avx2")))

namespace {

constexpr std::uint32_t kBase = 65521;
// Bytes summed between reductions. The weighted sums grow by at most 2 * (255 * 32 + 255 * 31) a
// lane per block, 2048 blocks stay below 2^31; the byte sums and their running total grow in 64-bit
// lanes, and the reduction adds them up in 64 bits, far from overflowing.
constexpr std::size_t kRun = 2048 * 32;
constexpr std::size_t kLeastToSum = 64;

VX_AVX2_TARGET std::uint64_t Sum64(__m256i x)
{
    const __m128i pair = _mm_add_epi64(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(pair)) + static_cast<std::uint64_t>(_mm_extract_epi64(pair, 1));
}

VX_AVX2_TARGET std::uint64_t Sum32(__m256i x)
{
    return Sum64(_mm256_add_epi64(_mm256_cvtepu32_epi64(_mm256_castsi256_si128(x)),
                                  _mm256_cvtepu32_epi64(_mm256_extracti128_si256(x, 1))));
}

VX_AVX2_TARGET void SumRun(std::uint32_t& S1, std::uint32_t& S2, const std::uint8_t* Buffer, std::size_t Blocks)
{
    const __m256i weights = _mm256_set_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                            22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32);
    const __m256i ones = _mm256_set1_epi16(1);
    __m256i bytes = _mm256_setzero_si256(), bytesBefore = bytes, weighted = bytes;
    for (std::size_t i = 0; i < Blocks; ++i, Buffer += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Buffer));
        bytesBefore = _mm256_add_epi64(bytesBefore, bytes);
        bytes = _mm256_add_epi64(bytes, _mm256_sad_epu8(block, _mm256_setzero_si256()));
        weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(block, weights), ones));
    }
    const std::uint64_t s2 = S2 + 32 * (Blocks * std::uint64_t{S1} + Sum64(bytesBefore)) + Sum32(weighted);
    S1 = static_cast<std::uint32_t>((S1 + Sum64(bytes)) % kBase);
    S2 = static_cast<std::uint32_t>(s2 % kBase);
}

} // namespace

std::size_t Adler32SumsAvx2(std::uint32_t& S1, std::uint32_t& S2, const std::uint8_t* Buffer, std::size_t Length)
{
    if (Length < kLeastToSum || !CpuHas(TCpuFeature::Avx2))
        return 0;
    const std::size_t whole = Length / 32 * 32;
    for (std::size_t done = 0; done < whole; done += kRun)
        SumRun(S1, S2, Buffer + done, std::min(kRun, whole - done) / 32);
    return whole;
}

#else

std::size_t Adler32SumsAvx2(std::uint32_t&, std::uint32_t&, const std::uint8_t*, std::size_t)
{
    return 0;
}

#endif
