// SHACompress.cpp: the SHA-1, SHA-256 and SHA-512 compression functions of FIPS 180-2. The steps
// are unrolled at compile time, and the message schedule lives in a ring of sixteen words that each
// step past the fifteenth overwrites in place.
#include "hash/SHACompress.h"

#include "hash/CryptoUtils.h"
#include "hash/SHA2Round.h"
#include "hash/SHA512Avx2.h"
#include "hash/SHANi.h"

#include <bit>
#include <cstring>

namespace {

template <class TWord>
using TRing = std::array<TWord, 16>;

// The step helpers are forced inline, as SHA2Round.h says why.

// The message word of step Round: one of the block's first sixteen, or the next of the expansion.
template <int Round>
[[gnu::always_inline]] inline std::uint32_t SHA1Word(TRing<std::uint32_t>& W, const std::uint8_t* Block)
{
    constexpr int i = Round % 16;
    if constexpr (Round < 16)
        W[i] = LoadBigEndian<std::uint32_t>(Block + 4 * i);
    else // the rotation by one is what sets SHA-1 apart from its withdrawn predecessor
        W[i] = RotL32(W[(i + 13) % 16] ^ W[(i + 8) % 16] ^ W[(i + 2) % 16] ^ W[i], 1);
    return W[i];
}

// One step. Only e and b change, so the caller renames the five words from step to step instead of
// moving them.
template <int Round>
[[gnu::always_inline]] inline void SHA1Step(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                                            std::uint32_t& e, TRing<std::uint32_t>& W, const std::uint8_t* Block)
{
    std::uint32_t f, k;
    if constexpr (Round < 20) {
        f = d ^ (b & (c ^ d)); // Ch
        k = 0x5a827999;
    } else if constexpr (Round < 40) {
        f = b ^ c ^ d; // Parity
        k = 0x6ed9eba1;
    } else if constexpr (Round < 60) {
        f = (b & c) + (d & (b ^ c)); // Maj; the two terms share no bits
        k = 0x8f1bbcdc;
    } else {
        f = b ^ c ^ d;
        k = 0xca62c1d6;
    }
    // Oldest terms first: a, the word of the step just before, joins last, so the rest is summed
    // while it is still being computed.
    e += k + SHA1Word<Round>(W, Block);
    e += f;
    e += RotL32(a, 5);
    b = RotL32(b, 30);
}

// Five steps bring the names back to where they started.
template <int Round>
[[gnu::always_inline]] inline void SHA1Steps5(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                                              std::uint32_t& e, TRing<std::uint32_t>& W, const std::uint8_t* Block)
{
    SHA1Step<Round>(a, b, c, d, e, W, Block);
    SHA1Step<Round + 1>(e, a, b, c, d, W, Block);
    SHA1Step<Round + 2>(d, e, a, b, c, W, Block);
    SHA1Step<Round + 3>(c, d, e, a, b, W, Block);
    SHA1Step<Round + 4>(b, c, d, e, a, W, Block);
}

template <class Rules, int Round, class TWord = typename Rules::TWord>
[[gnu::always_inline]] inline TWord SHA2Word(TRing<TWord>& W, const std::uint8_t* Block)
{
    constexpr int i = Round % 16;
    if constexpr (Round < 16)
        W[i] = LoadBigEndian<TWord>(Block + sizeof(TWord) * i);
    else
        W[i] += Rules::sigma1(W[(i + 14) % 16]) + W[(i + 9) % 16] + Rules::sigma0(W[(i + 1) % 16]);
    return W[i];
}

template <class Rules, class TWord = typename Rules::TWord>
void SHA2Compress(std::array<TWord, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    for (; BlockCount > 0; --BlockCount, Blocks += 16 * sizeof(TWord)) {
        TRing<TWord> W;
        const auto wordPlusConstant = [&](auto Round) {
            return Rules::K[Round] + SHA2Word<Rules, decltype(Round)::value>(W, Blocks);
        };
        TWord a = H[0], b = H[1], c = H[2], d = H[3], e = H[4], f = H[5], g = H[6], h = H[7];
        // clang-format off
        SHA2Steps8<Rules,  0>(a, b, c, d, e, f, g, h, wordPlusConstant);
        SHA2Steps8<Rules,  8>(a, b, c, d, e, f, g, h, wordPlusConstant);
        SHA2Steps8<Rules, 16>(a, b, c, d, e, f, g, h, wordPlusConstant);
        SHA2Steps8<Rules, 24>(a, b, c, d, e, f, g, h, wordPlusConstant);
        SHA2Steps8<Rules, 32>(a, b, c, d, e, f, g, h, wordPlusConstant);
        SHA2Steps8<Rules, 40>(a, b, c, d, e, f, g, h, wordPlusConstant);
        SHA2Steps8<Rules, 48>(a, b, c, d, e, f, g, h, wordPlusConstant);
        SHA2Steps8<Rules, 56>(a, b, c, d, e, f, g, h, wordPlusConstant);
        if constexpr (Rules::Steps == 80) {
            SHA2Steps8<Rules, 64>(a, b, c, d, e, f, g, h, wordPlusConstant);
            SHA2Steps8<Rules, 72>(a, b, c, d, e, f, g, h, wordPlusConstant);
        }
        // clang-format on
        H[0] += a;
        H[1] += b;
        H[2] += c;
        H[3] += d;
        H[4] += e;
        H[5] += f;
        H[6] += g;
        H[7] += h;
    }
}

void SHA1CompressPortable(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    for (; BlockCount > 0; --BlockCount, Blocks += 64) {
        TRing<std::uint32_t> W;
        std::uint32_t a = H[0], b = H[1], c = H[2], d = H[3], e = H[4];
        // clang-format off
        SHA1Steps5< 0>(a, b, c, d, e, W, Blocks); SHA1Steps5< 5>(a, b, c, d, e, W, Blocks);
        SHA1Steps5<10>(a, b, c, d, e, W, Blocks); SHA1Steps5<15>(a, b, c, d, e, W, Blocks);
        SHA1Steps5<20>(a, b, c, d, e, W, Blocks); SHA1Steps5<25>(a, b, c, d, e, W, Blocks);
        SHA1Steps5<30>(a, b, c, d, e, W, Blocks); SHA1Steps5<35>(a, b, c, d, e, W, Blocks);
        SHA1Steps5<40>(a, b, c, d, e, W, Blocks); SHA1Steps5<45>(a, b, c, d, e, W, Blocks);
        SHA1Steps5<50>(a, b, c, d, e, W, Blocks); SHA1Steps5<55>(a, b, c, d, e, W, Blocks);
        SHA1Steps5<60>(a, b, c, d, e, W, Blocks); SHA1Steps5<65>(a, b, c, d, e, W, Blocks);
        SHA1Steps5<70>(a, b, c, d, e, W, Blocks); SHA1Steps5<75>(a, b, c, d, e, W, Blocks);
        // clang-format on
        H[0] += a;
        H[1] += b;
        H[2] += c;
        H[3] += d;
        H[4] += e;
    }
}

} // namespace

// The processor's own paths take the blocks when they can; the portable code otherwise.

void SHA1Compress(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    if (!SHA1CompressNi(H, Blocks, BlockCount))
        SHA1CompressPortable(H, Blocks, BlockCount);
}

void SHA256Compress(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    if (!SHA256CompressNi(H, Blocks, BlockCount))
        SHA2Compress<TSHA256Rules>(H, Blocks, BlockCount);
}

void SHA512Compress(std::array<std::uint64_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    if (!SHA512CompressAvx2(H, Blocks, BlockCount))
        SHA2Compress<TSHA512Rules>(H, Blocks, BlockCount);
}
