// RijndaelAesNi.cpp: Rijndael on AES-NI (compiled with -maes). AESENC and AESDEC are the cipher's and
// the equivalent inverse cipher's full rounds, AESENCLAST and AESDECLAST the final ones.
#include "ciphers/RijndaelInstructions.h"
#include "ciphers/RijndaelLanes.h"

#include <immintrin.h>

namespace {

struct TXmm
{
    using T = __m128i;
    static constexpr std::size_t kBlocks = 1;
    static T Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(std::uint8_t* p, T x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }
    static T Key(const std::uint8_t* p) { return Load(p); }
    static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
    static T Round(T s, T k) { return _mm_aesenc_si128(s, k); }
    static T LastRound(T s, T k) { return _mm_aesenclast_si128(s, k); }
    static T InverseRound(T s, T k) { return _mm_aesdec_si128(s, k); }
    static T InverseLastRound(T s, T k) { return _mm_aesdeclast_si128(s, k); }
};

// Eight blocks in flight cover the round instruction's latency at two issued per cycle.
constexpr std::size_t kLanes = 8;

template <bool Forward>
void CipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count)
{
    std::size_t i = 0;
    for (; i + kLanes <= Count; i += kLanes)
        CipherLanes<TXmm, Forward, kLanes>(Keys, Rounds, Blocks + 16 * i);
    for (; i < Count; ++i)
        CipherLanes<TXmm, Forward, 1>(Keys, Rounds, Blocks + 16 * i);
}

} // namespace

void AesNiEncipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count)
{
    CipherBlocks<true>(Keys, Rounds, Blocks, Count);
}

void AesNiDecipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count)
{
    CipherBlocks<false>(Keys, Rounds, Blocks, Count);
}
