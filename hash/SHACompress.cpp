// SHACompress.cpp: the SHA-1, SHA-256 and SHA-512 compression functions of FIPS 180-2. The steps
// are unrolled at compile time, and the message schedule lives in a ring of sixteen words that each
// step past the fifteenth overwrites in place.
#include "hash/SHACompress.h"

#include "hash/CryptoUtils.h"

#include <bit>
#include <cstring>

namespace {

// FIPS 180-2, 4.2.2: the first 32 bits of the fractional parts of the cube roots of the first 64
// primes.
// clang-format off
constexpr std::uint32_t kSHA256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// FIPS 180-2, 4.2.3: the first 64 bits of the same for the first 80 primes.
constexpr std::uint64_t kSHA512K[80] = {
    0x428a2f98d728ae22ull, 0x7137449123ef65cdull, 0xb5c0fbcfec4d3b2full, 0xe9b5dba58189dbbcull,
    0x3956c25bf348b538ull, 0x59f111f1b605d019ull, 0x923f82a4af194f9bull, 0xab1c5ed5da6d8118ull,
    0xd807aa98a3030242ull, 0x12835b0145706fbeull, 0x243185be4ee4b28cull, 0x550c7dc3d5ffb4e2ull,
    0x72be5d74f27b896full, 0x80deb1fe3b1696b1ull, 0x9bdc06a725c71235ull, 0xc19bf174cf692694ull,
    0xe49b69c19ef14ad2ull, 0xefbe4786384f25e3ull, 0x0fc19dc68b8cd5b5ull, 0x240ca1cc77ac9c65ull,
    0x2de92c6f592b0275ull, 0x4a7484aa6ea6e483ull, 0x5cb0a9dcbd41fbd4ull, 0x76f988da831153b5ull,
    0x983e5152ee66dfabull, 0xa831c66d2db43210ull, 0xb00327c898fb213full, 0xbf597fc7beef0ee4ull,
    0xc6e00bf33da88fc2ull, 0xd5a79147930aa725ull, 0x06ca6351e003826full, 0x142929670a0e6e70ull,
    0x27b70a8546d22ffcull, 0x2e1b21385c26c926ull, 0x4d2c6dfc5ac42aedull, 0x53380d139d95b3dfull,
    0x650a73548baf63deull, 0x766a0abb3c77b2a8ull, 0x81c2c92e47edaee6ull, 0x92722c851482353bull,
    0xa2bfe8a14cf10364ull, 0xa81a664bbc423001ull, 0xc24b8b70d0f89791ull, 0xc76c51a30654be30ull,
    0xd192e819d6ef5218ull, 0xd69906245565a910ull, 0xf40e35855771202aull, 0x106aa07032bbd1b8ull,
    0x19a4c116b8d2d0c8ull, 0x1e376c085141ab53ull, 0x2748774cdf8eeb99ull, 0x34b0bcb5e19b48a8ull,
    0x391c0cb3c5c95a63ull, 0x4ed8aa4ae3418acbull, 0x5b9cca4f7763e373ull, 0x682e6ff3d6b2b8a3ull,
    0x748f82ee5defb2fcull, 0x78a5636f43172f60ull, 0x84c87814a1f0ab72ull, 0x8cc702081a6439ecull,
    0x90befffa23631e28ull, 0xa4506cebde82bde9ull, 0xbef9a3f7b2c67915ull, 0xc67178f2e372532bull,
    0xca273eceea26619cull, 0xd186b8c721c0c207ull, 0xeada7dd6cde0eb1eull, 0xf57d4f7fee6ed178ull,
    0x06f067aa72176fbaull, 0x0a637dc5a2c898a6ull, 0x113f9804bef90daeull, 0x1b710b35131c471bull,
    0x28db77f523047d84ull, 0x32caab7b40c72493ull, 0x3c9ebe0a15c9bebcull, 0x431d67c49c100d4cull,
    0x4cc5d4becb3e42b6ull, 0x597f299cfc657e2aull, 0x5fcb6fab3ad6faecull, 0x6c44198c4a475817ull,
};
// clang-format on

template <class TWord>
using TRing = std::array<TWord, 16>;

// The step helpers from here on are forced inline: a compression is only fast when its working
// words stay in registers from the first step to the last, and the unrolled body grows past the
// size up to which the compiler inlines on its own.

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

// What sets SHA-256 and SHA-512 apart: word size, step count, constants and rotation amounts.
struct TSHA256Rules
{
    using TWord = std::uint32_t;
    static constexpr int Steps = 64;
    static constexpr const TWord* K = kSHA256K;
    static TWord Sigma0(TWord x) { return RotR32(x, 2) ^ RotR32(x, 13) ^ RotR32(x, 22); }
    static TWord Sigma1(TWord x) { return RotR32(x, 6) ^ RotR32(x, 11) ^ RotR32(x, 25); }
    static TWord sigma0(TWord x) { return RotR32(x, 7) ^ RotR32(x, 18) ^ (x >> 3); }
    static TWord sigma1(TWord x) { return RotR32(x, 17) ^ RotR32(x, 19) ^ (x >> 10); }
};

struct TSHA512Rules
{
    using TWord = std::uint64_t;
    static constexpr int Steps = 80;
    static constexpr const TWord* K = kSHA512K;
    static TWord Sigma0(TWord x) { return RotR64(x, 28) ^ RotR64(x, 34) ^ RotR64(x, 39); }
    static TWord Sigma1(TWord x) { return RotR64(x, 14) ^ RotR64(x, 18) ^ RotR64(x, 41); }
    static TWord sigma0(TWord x) { return RotR64(x, 1) ^ RotR64(x, 8) ^ (x >> 7); }
    static TWord sigma1(TWord x) { return RotR64(x, 19) ^ RotR64(x, 61) ^ (x >> 6); }
};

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

// One step. Only d and h change, so the caller renames the eight words instead of moving them.
template <class Rules, int Round, class TWord = typename Rules::TWord>
[[gnu::always_inline]] inline void SHA2Step(TWord a, TWord b, TWord c, TWord& d, TWord e, TWord f, TWord g, TWord& h,
                                            TRing<TWord>& W, const std::uint8_t* Block)
{
    // Terms that are ready early go first. Maj is written so that its a ^ b is the next step's b ^ c.
    h += Rules::K[Round] + SHA2Word<Rules, Round>(W, Block);
    h += g ^ (e & (f ^ g));
    h += Rules::Sigma1(e);
    d += h;
    h += ((a ^ b) & (b ^ c)) ^ b;
    h += Rules::Sigma0(a);
}

// Eight steps bring the names back to where they started.
template <class Rules, int Round, class TWord = typename Rules::TWord>
[[gnu::always_inline]] inline void SHA2Steps8(TWord& a, TWord& b, TWord& c, TWord& d, TWord& e, TWord& f, TWord& g,
                                              TWord& h, TRing<TWord>& W, const std::uint8_t* Block)
{
    // clang-format off
    SHA2Step<Rules, Round + 0>(a, b, c, d, e, f, g, h, W, Block);
    SHA2Step<Rules, Round + 1>(h, a, b, c, d, e, f, g, W, Block);
    SHA2Step<Rules, Round + 2>(g, h, a, b, c, d, e, f, W, Block);
    SHA2Step<Rules, Round + 3>(f, g, h, a, b, c, d, e, W, Block);
    SHA2Step<Rules, Round + 4>(e, f, g, h, a, b, c, d, W, Block);
    SHA2Step<Rules, Round + 5>(d, e, f, g, h, a, b, c, W, Block);
    SHA2Step<Rules, Round + 6>(c, d, e, f, g, h, a, b, W, Block);
    SHA2Step<Rules, Round + 7>(b, c, d, e, f, g, h, a, W, Block);
    // clang-format on
}

template <class Rules, class TWord = typename Rules::TWord>
void SHA2Compress(std::array<TWord, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    for (; BlockCount > 0; --BlockCount, Blocks += 16 * sizeof(TWord)) {
        TRing<TWord> W;
        TWord a = H[0], b = H[1], c = H[2], d = H[3], e = H[4], f = H[5], g = H[6], h = H[7];
        // clang-format off
        SHA2Steps8<Rules,  0>(a, b, c, d, e, f, g, h, W, Blocks);
        SHA2Steps8<Rules,  8>(a, b, c, d, e, f, g, h, W, Blocks);
        SHA2Steps8<Rules, 16>(a, b, c, d, e, f, g, h, W, Blocks);
        SHA2Steps8<Rules, 24>(a, b, c, d, e, f, g, h, W, Blocks);
        SHA2Steps8<Rules, 32>(a, b, c, d, e, f, g, h, W, Blocks);
        SHA2Steps8<Rules, 40>(a, b, c, d, e, f, g, h, W, Blocks);
        SHA2Steps8<Rules, 48>(a, b, c, d, e, f, g, h, W, Blocks);
        SHA2Steps8<Rules, 56>(a, b, c, d, e, f, g, h, W, Blocks);
        if constexpr (Rules::Steps == 80) {
            SHA2Steps8<Rules, 64>(a, b, c, d, e, f, g, h, W, Blocks);
            SHA2Steps8<Rules, 72>(a, b, c, d, e, f, g, h, W, Blocks);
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

} // namespace

void SHA1Compress(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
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

void SHA256Compress(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    SHA2Compress<TSHA256Rules>(H, Blocks, BlockCount);
}

void SHA512Compress(std::array<std::uint64_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    SHA2Compress<TSHA512Rules>(H, Blocks, BlockCount);
}
