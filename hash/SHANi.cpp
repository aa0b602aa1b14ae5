// SHANi.cpp: SHA-1 and SHA-256 compressions on the SHA instructions (with SSSE3 and SSE4.1). The
// instructions run four SHA-1 steps or two SHA-256 steps at a time and expand the message four words
// at a time, so each compression is a chain of groups of four steps with the schedule of the groups
// ahead computed beside it.
#include "hash/SHANi.h"

#include "common/CpuFeatures.h"
#include "hash/SHATables.h"

#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define VX_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

namespace {

bool HasShaInstructions()
{
    return CpuHas(TCpuFeature::ShaNi) && CpuHas(TCpuFeature::Ssse3) && CpuHas(TCpuFeature::Sse41);
}

// The four message registers hold words 4g to 4g + 3 of group g in turn, register g % 4.
using TMessage = __m128i[4];

// SHA-1 steps 4G to 4G + 3. ABCD holds a, b, c, d, a in the top lane. E comes in holding what this
// group's e derives from (e itself for the first group, else the a the group before started from,
// which the next-e instruction turns into e) and goes out as e plus the group's words; Next keeps the
// a this group starts from, for the group after it.
template <int G>
VX_SHA_TARGET inline void SHA1Group(__m128i& ABCD, __m128i& E, __m128i& Next, TMessage& W)
{
    __m128i& current = W[G % 4];
    E = G == 0 ? _mm_add_epi32(E, current) : _mm_sha1nexte_epu32(E, current);
    Next = ABCD;
    if constexpr (G >= 3 && G <= 18) // finishes the words of group G + 1
        W[(G + 1) % 4] = _mm_sha1msg2_epu32(W[(G + 1) % 4], current);
    ABCD = _mm_sha1rnds4_epu32(ABCD, E, G / 5);
    if constexpr (G >= 1 && G <= 16) // starts the words of group G + 3
        W[(G + 3) % 4] = _mm_sha1msg1_epu32(W[(G + 3) % 4], current);
    if constexpr (G >= 2 && G <= 17) // adds the words of group G to those of group G + 2
        W[(G + 2) % 4] = _mm_xor_si128(W[(G + 2) % 4], current);
}

template <int... G>
VX_SHA_TARGET inline void SHA1Groups(__m128i& ABCD, __m128i& E0, __m128i& E1, TMessage& W,
                                     std::integer_sequence<int, G...>)
{
    // The two e registers take turns: each group's e is the a the group before it started from.
    ((G % 2 == 0 ? SHA1Group<G>(ABCD, E0, E1, W) : SHA1Group<G>(ABCD, E1, E0, W)), ...);
}

VX_SHA_TARGET void SHA1Blocks(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    // Words are big-endian, and the instructions want the first word of four in the top lane.
    const __m128i reverseBytes = _mm_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(H.data())), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(H[4]), 0, 0, 0);
    for (; BlockCount > 0; --BlockCount, Blocks += 64) {
        const __m128i abcdBefore = abcd, eBefore = e0;
        TMessage w;
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * i)), reverseBytes);
        __m128i e1;
        SHA1Groups(abcd, e0, e1, w, std::make_integer_sequence<int, 20>());
        // After twenty groups the next e waits in e0: the a of the last group, still to be turned.
        e0 = _mm_sha1nexte_epu32(e0, eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H.data()), _mm_shuffle_epi32(abcd, 0x1B));
    H[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

// SHA-256 steps 4G to 4G + 3, two by two. State0 holds a, b, e, f and State1 c, d, g, h (first
// named in the top lane); each instruction leaves the new a, b, e, f where it found c, d, g, h.
template <int G>
VX_SHA_TARGET inline void SHA256Group(__m128i& State0, __m128i& State1, TMessage& W)
{
    __m128i& current = W[G % 4];
    __m128i wk = _mm_add_epi32(current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSHA256K + 4 * G)));
    State1 = _mm_sha256rnds2_epu32(State1, State0, wk);
    if constexpr (G >= 3 && G <= 14) { // finishes the words of group G + 1 from those of groups G - 3 to G
        __m128i& next = W[(G + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(current, W[(G + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, current);
    }
    wk = _mm_shuffle_epi32(wk, 0x0E);
    State0 = _mm_sha256rnds2_epu32(State0, State1, wk);
    if constexpr (G >= 1 && G <= 12) // starts the words of group G + 3
        W[(G + 3) % 4] = _mm_sha256msg1_epu32(W[(G + 3) % 4], current);
}

template <int... G>
VX_SHA_TARGET inline void SHA256Groups(__m128i& State0, __m128i& State1, TMessage& W, std::integer_sequence<int, G...>)
{
    (SHA256Group<G>(State0, State1, W), ...);
}

VX_SHA_TARGET void SHA256Blocks(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    const __m128i reverseWordBytes = _mm_set_epi64x(0x0c0d0e0f08090a0b, 0x0405060700010203);
    // From a, b, c, d and e, f, g, h in memory order to the instructions' a, b, e, f and c, d, g, h.
    const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(H.data())), 0xB1);
    const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(H.data() + 4)), 0x1B);
    __m128i state0 = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i state1 = _mm_blend_epi16(hgfe, dcba, 0xF0);
    for (; BlockCount > 0; --BlockCount, Blocks += 64) {
        const __m128i state0Before = state0, state1Before = state1;
        TMessage w;
        for (int i = 0; i < 4; ++i)
            w[i] =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * i)), reverseWordBytes);
        SHA256Groups(state0, state1, w, std::make_integer_sequence<int, 16>());
        state0 = _mm_add_epi32(state0, state0Before);
        state1 = _mm_add_epi32(state1, state1Before);
    }
    const __m128i feba = _mm_shuffle_epi32(state0, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(state1, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H.data()), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H.data() + 4), _mm_alignr_epi8(dchg, feba, 8));
}

} // namespace

bool SHA1CompressNi(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    if (!HasShaInstructions())
        return false;
    SHA1Blocks(H, Blocks, BlockCount);
    return true;
}

bool SHA256CompressNi(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    if (!HasShaInstructions())
        return false;
    SHA256Blocks(H, Blocks, BlockCount);
    return true;
}

#else

bool SHA1CompressNi(std::array<std::uint32_t, 8>&, const std::uint8_t*, std::size_t)
{
    return false;
}

bool SHA256CompressNi(std::array<std::uint32_t, 8>&, const std::uint8_t*, std::size_t)
{
    return false;
}

#endif
