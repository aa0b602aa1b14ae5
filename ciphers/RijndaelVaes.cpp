// RijndaelVaes.cpp: Rijndael on VAES (compiled with -mvaes -mavx2): the AES round instructions on YMM
// registers, two blocks each, every round key broadcast to both halves. Fewer blocks than a full set
// of lanes go through AES-NI.
#include "ciphers/RijndaelInstructions.h"
#include "ciphers/RijndaelLanes.h"

#include <immintrin.h>

namespace {

struct TYmm
{
    using T = __m256i;
    static constexpr std::size_t kBlocks = 2;
    static T Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(std::uint8_t* p, T x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }
    static T Key(const std::uint8_t* p)
    {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
    static T Round(T s, T k) { return _mm256_aesenc_epi128(s, k); }
    static T LastRound(T s, T k) { return _mm256_aesenclast_epi128(s, k); }
    static T InverseRound(T s, T k) { return _mm256_aesdec_epi128(s, k); }
    static T InverseLastRound(T s, T k) { return _mm256_aesdeclast_epi128(s, k); }
};

// Eight registers, sixteen blocks, in flight.
constexpr std::size_t kLanes = 8;
constexpr std::size_t kBlocksPerStep = kLanes * TYmm::kBlocks;

template <bool Forward>
void CipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count)
{
    std::size_t i = 0;
    for (; i + kBlocksPerStep <= Count; i += kBlocksPerStep)
        CipherLanes<TYmm, Forward, kLanes>(Keys, Rounds, Blocks + 16 * i);
    if (i < Count)
        (Forward ? AesNiEncipherBlocks : AesNiDecipherBlocks)(Keys, Rounds, Blocks + 16 * i, Count - i);
}

} // namespace

void VaesEncipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count)
{
    CipherBlocks<true>(Keys, Rounds, Blocks, Count);
}

void VaesDecipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count)
{
    CipherBlocks<false>(Keys, Rounds, Blocks, Count);
}
