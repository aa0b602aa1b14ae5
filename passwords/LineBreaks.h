#pragma once
// Where the line breaks of a word list are, 64 bytes at a time. The word list uses the fastest form
// the build has; both forms are compiled where the vector one exists, so the tests can hold them to
// the same answers. Inline: they run once per 64 bytes of a list of hundreds of megabytes.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The line feeds and carriage returns of 64 bytes, bit i for byte i.
struct TBreakBits
{
    std::uint64_t Lf, Cr;
    bool operator==(const TBreakBits&) const = default;
};

namespace LineBreaksDetail {
// The top bit of every byte of Word that equals Byte, gathered into the low eight bits.
inline std::uint64_t BytesEqual(std::uint64_t Word, unsigned char Byte)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101, kLow7 = 0x7f7f7f7f7f7f7f7f;
    const std::uint64_t x = Word ^ (kOnes * Byte);
    const std::uint64_t flags = ~(((x & kLow7) + kLow7) | x | kLow7);
    return ((flags >> 7) * 0x0102040810204080) >> 56;
}
} // namespace LineBreaksDetail

// Eight bytes per step in 64-bit words: any processor.
inline TBreakBits BreakBitsPortable(const char* Bytes)
{
    TBreakBits bits{0, 0};
    for (int i = 0; i < 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, Bytes + 8 * i, sizeof word);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        bits.Lf |= LineBreaksDetail::BytesEqual(word, '\n') << (8 * i);
        bits.Cr |= LineBreaksDetail::BytesEqual(word, '\r') << (8 * i);
    }
    return bits;
}

#ifdef __SSE2__
// Sixteen bytes per step in SSE2 byte masks: every x86-64 processor.
inline TBreakBits BreakBitsSse2(const char* Bytes)
{
    TBreakBits bits{0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + 16 * i));
        const auto bitsOf = [v](char Byte) {
            return std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(Byte)))));
        };
        bits.Lf |= bitsOf('\n') << (16 * i);
        bits.Cr |= bitsOf('\r') << (16 * i);
    }
    return bits;
}
#endif

// The fastest form the build has.
inline TBreakBits BreakBitsOf64(const char* Bytes)
{
#ifdef __SSE2__
    return BreakBitsSse2(Bytes);
#else
    return BreakBitsPortable(Bytes);
#endif
}

// The bytes of 64 that equal Byte, bit i for byte i: where a word's first byte could start a line.
inline std::uint64_t ByteBitsOf64(const char* Bytes, char Byte)
{
    std::uint64_t bits = 0;
#ifdef __SSE2__
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + 16 * i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(Byte)));
        bits |= std::uint64_t(static_cast<std::uint16_t>(mask)) << (16 * i);
    }
#else
    for (int i = 0; i < 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, Bytes + 8 * i, sizeof word);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        bits |= LineBreaksDetail::BytesEqual(word, static_cast<unsigned char>(Byte)) << (8 * i);
    }
#endif
    return bits;
}

// std::popcount is a library call on the baseline x86-64.
inline std::uint64_t BitCount(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555;
    x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0f;
    return (x * 0x0101010101010101) >> 56;
}

// The line feeds among Count bytes, a 64-bit word at a time: any processor.
inline std::uint64_t LineFeedsPortable(const char* Bytes, std::size_t Count)
{
    std::uint64_t feeds = 0;
    std::size_t at = 0;
    for (; at + 8 <= Count; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, Bytes + at, sizeof word);
        feeds += BitCount(LineBreaksDetail::BytesEqual(word, '\n'));
    }
    for (; at < Count; ++at)
        feeds += Bytes[at] == '\n';
    return feeds;
}

#ifdef __SSE2__
// The same, 16 bytes a step: each byte lane counts its feeds for up to 255 steps, then the lanes are
// summed.
inline std::uint64_t LineFeedsSse2(const char* Bytes, std::size_t Count)
{
    const __m128i feed = _mm_set1_epi8('\n');
    std::uint64_t feeds = 0;
    std::size_t at = 0;
    while (Count - at >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t steps = std::min<std::size_t>(255, (Count - at) / 16); steps > 0; --steps, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + at));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, feed));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        feeds += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    return feeds + LineFeedsPortable(Bytes + at, Count - at);
}
#endif

// The fastest form the build has.
inline std::uint64_t LineFeeds(const char* Bytes, std::size_t Count)
{
#ifdef __SSE2__
    return LineFeedsSse2(Bytes, Count);
#else
    return LineFeedsPortable(Bytes, Count);
#endif
}
