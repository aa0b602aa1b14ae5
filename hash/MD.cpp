// MD.cpp: MD2, MD4 and MD5 (RFC 1319, RFC 1320, RFC 1321).
#include "hash/MD.h"

#include "hash/CryptoUtils.h"

#include <cstring>

namespace {

// RFC 1319, 3.2: the 256-byte permutation built from the digits of pi.
// clang-format off
constexpr std::uint8_t S[256] = {
     41,  46,  67, 201, 162, 216, 124,   1,  61,  54,  84, 161, 236, 240,   6,  19,
     98, 167,   5, 243, 192, 199, 115, 140, 152, 147,  43, 217, 188,  76, 130, 202,
     30, 155,  87,  60, 253, 212, 224,  22, 103,  66, 111,  24, 138,  23, 229,  18,
    190,  78, 196, 214, 218, 158, 222,  73, 160, 251, 245, 142, 187,  47, 238, 122,
    169, 104, 121, 145,  21, 178,   7,  63, 148, 194,  16, 137,  11,  34,  95,  33,
    128, 127,  93, 154,  90, 144,  50,  39,  53,  62, 204, 231, 191, 247, 151,   3,
    255,  25,  48, 179,  72, 165, 181, 209, 215,  94, 146,  42, 172,  86, 170, 198,
     79, 184,  56, 210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116,   4, 241,
     69, 157, 112,  89, 100, 113, 135,  32, 134,  91, 207, 101, 230,  45, 168,   2,
     27,  96,  37, 173, 174, 176, 185, 246,  28,  70,  97, 105,  52,  64, 126,  15,
     85,  71, 163,  35, 221,  81, 175,  58, 195,  92, 249, 206, 186, 197, 234,  38,
     44,  83,  13, 110, 133,  40, 132,   9, 211, 223, 205, 244,  65, 129,  77,  82,
    106, 220,  55, 200, 108, 193, 171, 250,  36, 225, 123,   8,  12, 189, 177,  74,
    120, 136, 149, 139, 227,  99, 232, 109, 233, 203, 213, 254,  59,   0,  29,  57,
    242, 239, 183,  14, 102,  88, 208, 228, 166, 119, 114, 248, 235, 117,  75,  10,
     49,  68,  80, 180, 143, 237,  31,  26, 219, 153, 141,  51, 159,  17, 131,  20,
};
// clang-format on

void MD2Compress(std::uint8_t (&X)[48])
{
    // t carries from byte to byte and from pass to pass, starting at 0 for each compression.
    unsigned t = 0;
    // 18 passes over all 48 bytes. After pass j, t becomes (t + j) mod 256: with t = 250 after
    // pass 7, it becomes 257 & 0xFF = 1.
    for (unsigned j = 0; j < 18; ++j) {
        for (auto& x : X) {
            // Each byte is XORed with S[t], and the new byte becomes the next t, so every byte
            // depends on all the bytes before it.
            x ^= S[t];
            t = x;
        }
        t = (t + j) & 0xFF;
    }
}

// The checksum advances with every byte, not per block, so MD2 has no block-sized fast path.
void MD2ByteStep(TMD2State& State, std::uint8_t b)
{
    // i is the byte's place in the block. The byte goes to X[16 + i], and X[32 + i] gets it XORed
    // with state byte X[i].
    const unsigned i = State.Index;
    State.X[16 + i] = b;
    State.X[32 + i] = State.X[i] ^ b;
    State.C[i] ^= S[b ^ State.L]; // XOR, as RFC 1319's erratum corrects; its test suite needs it
    // L is not reset between blocks, so each checksum byte depends on every earlier byte of the
    // message.
    State.L = State.C[i];
    // Index wraps from 15 to 0 only after the 16th byte, so MD2Compress always sees a full block
    // in X[16..47].
    State.Index = static_cast<std::uint8_t>((i + 1) % 16);
    if (State.Index == 0)
        MD2Compress(State.X);
}

// Word i is built from bytes 4i to 4i+3, lowest byte first: bytes 01 02 03 04 give 0x04030201.
void LoadBlock(std::uint32_t (&x)[16], const std::uint8_t* Block)
{
    for (std::size_t i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian<std::uint32_t>(Block + 4 * i);
}

// The round functions, each written so that b, the word finished last, enters last: the rest of
// a step can then start before it is ready. In the two G functions the terms share no bit, so | is
// +, and the term without b joins the sum while b is still being computed.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    // Takes y's bit where x has a 1 and z's where x has a 0. For example, x=1, y=0, z=1 gives 1 ^
    // (1 & 1) = 0, which is y.
    return z ^ (x & (y ^ z));
}
constexpr std::uint32_t MD4G(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (y & z) + (x & (y ^ z)); // the majority: y and z agree, or x decides
}
constexpr std::uint32_t MD5G(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    // Takes x's bit where z is 1 and y's where z is 0: z=1 gives 0 + x, and z=0 gives y + 0.
    return (y & ~z) + (x & z);
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return x ^ (y ^ z);
}
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    // Used only in MD5's fourth round.
    return y ^ (x | ~z);
}

using TRoundFunction = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

template <TRoundFunction Fn>
inline void MD4Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t xk, int s,
                    std::uint32_t k)
{
    // MD4's step is only a rotation of the sum. Round 1 passes 0 as k.
    a = RotL32(a + xk + k + Fn(b, c, d), s);
}

template <TRoundFunction Fn>
inline void MD5Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t xk, int s,
                    std::uint32_t t)
{
    // Unlike MD4, MD5 adds b after the rotation.
    a = b + RotL32(a + xk + t + Fn(b, c, d), s);
}

// Transform over whole blocks into State's chaining words.
auto Into(TMDState& State, TMDTransform Transform)
{
    // The lambda holds State by reference, so it is used only inside the MDUpdate or MDFinal call
    // that created it. Count is narrowed to size_t for Transform.
    return [&State, Transform](const std::uint8_t* Blocks, std::uint64_t Count) {
        Transform(State.ABCD, Blocks, static_cast<std::size_t>(Count));
    };
}

} // namespace

void MD2Init(TMD2State& State)
{
    // Only the state third is zeroed. MD2ByteStep writes X[16 + i] and X[32 + i] for every i
    // before MD2Compress reads them.
    std::memset(State.X, 0, 16);
    std::memset(State.C, 0, sizeof State.C);
    State.Index = 0;
    State.L = 0;
}

void MD2Update(TMD2State& State, const std::uint8_t* Buffer, std::uint32_t Length)
{
    for (std::uint32_t i = 0; i < Length; ++i)
        MD2ByteStep(State, Buffer[i]);
}

void MD2Final(TMD2State& State, std::string& Digest)
{
    // Index is 0 to 15, so padding is 1 to 16. "abc" leaves Index 3 and adds 13 bytes of value 13,
    // while a message of whole blocks gets 16 bytes of 16. Each padding byte also enters the
    // checksum, and the last one brings Index back to 0 and compresses.
    const auto padding = static_cast<std::uint8_t>(16 - State.Index);
    for (unsigned i = 0; i < padding; ++i)
        MD2ByteStep(State, padding);
    // The checksum as it stands now is the last block; feeding it changes C behind the reads.
    std::uint8_t checksum[16];
    std::memcpy(checksum, State.C, sizeof checksum);
    // These 16 bytes make one more block, compressed when Index wraps. C keeps changing but is not
    // read after this.
    for (const std::uint8_t b : checksum)
        MD2ByteStep(State, b);
    Digest.clear();
    // The digest is the state third, X[0..15], at two hex digits per byte, giving 32 characters.
    for (std::size_t i = 0; i < 16; ++i)
        AppendHex(Digest, 2, State.X[i]);
}

void MDInit(TMDState& State)
{
    // MD4 and MD5 share these start words, so they differ only in the Transform passed to MDUpdate
    // and MDFinal. That Transform must be the same on every call for one State.
    StartMessage(State);
    State.ABCD[0] = 0x67452301;
    State.ABCD[1] = 0xEFCDAB89;
    State.ABCD[2] = 0x98BADCFE;
    State.ABCD[3] = 0x10325476;
}

void MDUpdate(TMDState& State, const std::uint8_t* Buffer, std::uint32_t Length, TMDTransform Transform)
{
    // Whole blocks go straight from Buffer to Transform. The remainder waits in State.Block for
    // the next call or for MDFinal.
    AbsorbMessage(State, Buffer, Length, Into(State, Transform));
}

void MDFinal(TMDState& State, TMDTransform Transform, std::string& Digest)
{
    // Little-endian 64-bit bit count, which takes one or two more compressions.
    FinishMessage<kLittleEndianPadding>(State, Into(State, Transform));
    Digest.clear();
    // Each word is byte-swapped before its 8 hex digits, so its bytes print in the little-endian
    // order used when loading them, as RMDFinal does for RIPEMD.
    for (const std::uint32_t word : State.ABCD)
        AppendHex(Digest, 8, Swap32(word));
}

void MD4Transform(std::uint32_t* ABCD, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    // The words stay in locals across all blocks and are written back once. BlockCount 0 leaves
    // ABCD unchanged. Blocks must hold 64 * BlockCount bytes.
    std::uint32_t a = ABCD[0], b = ABCD[1], c = ABCD[2], d = ABCD[3];
    for (; BlockCount > 0; --BlockCount, Blocks += 64) {
        std::uint32_t x[16];
        LoadBlock(x, Blocks);
        // Kept for the feed-forward addition after the 48 steps.
        const std::uint32_t aa = a, bb = b, cc = c, dd = d;
        constexpr std::uint32_t k2 = 0x5A827999, k3 = 0x6ED9EBA1;
        // clang-format off
        MD4Step<F>(a, b, c, d, x[ 0],  3, 0); MD4Step<F>(d, a, b, c, x[ 1],  7, 0); MD4Step<F>(c, d, a, b, x[ 2], 11, 0); MD4Step<F>(b, c, d, a, x[ 3], 19, 0);
        MD4Step<F>(a, b, c, d, x[ 4],  3, 0); MD4Step<F>(d, a, b, c, x[ 5],  7, 0); MD4Step<F>(c, d, a, b, x[ 6], 11, 0); MD4Step<F>(b, c, d, a, x[ 7], 19, 0);
        MD4Step<F>(a, b, c, d, x[ 8],  3, 0); MD4Step<F>(d, a, b, c, x[ 9],  7, 0); MD4Step<F>(c, d, a, b, x[10], 11, 0); MD4Step<F>(b, c, d, a, x[11], 19, 0);
        MD4Step<F>(a, b, c, d, x[12],  3, 0); MD4Step<F>(d, a, b, c, x[13],  7, 0); MD4Step<F>(c, d, a, b, x[14], 11, 0); MD4Step<F>(b, c, d, a, x[15], 19, 0);

        // Round 2 takes the words column by column (0, 4, 8, 12, then 1, 5, 9, 13, and so on) with
        // shifts 3, 5, 9 and 13.
        MD4Step<MD4G>(a, b, c, d, x[ 0],  3, k2); MD4Step<MD4G>(d, a, b, c, x[ 4],  5, k2); MD4Step<MD4G>(c, d, a, b, x[ 8],  9, k2); MD4Step<MD4G>(b, c, d, a, x[12], 13, k2);
        MD4Step<MD4G>(a, b, c, d, x[ 1],  3, k2); MD4Step<MD4G>(d, a, b, c, x[ 5],  5, k2); MD4Step<MD4G>(c, d, a, b, x[ 9],  9, k2); MD4Step<MD4G>(b, c, d, a, x[13], 13, k2);
        MD4Step<MD4G>(a, b, c, d, x[ 2],  3, k2); MD4Step<MD4G>(d, a, b, c, x[ 6],  5, k2); MD4Step<MD4G>(c, d, a, b, x[10],  9, k2); MD4Step<MD4G>(b, c, d, a, x[14], 13, k2);
        MD4Step<MD4G>(a, b, c, d, x[ 3],  3, k2); MD4Step<MD4G>(d, a, b, c, x[ 7],  5, k2); MD4Step<MD4G>(c, d, a, b, x[11],  9, k2); MD4Step<MD4G>(b, c, d, a, x[15], 13, k2);

        // Round 3 takes the words in the order 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7,
        // 15 with shifts 3, 9, 11 and 15.
        MD4Step<H>(a, b, c, d, x[ 0],  3, k3); MD4Step<H>(d, a, b, c, x[ 8],  9, k3); MD4Step<H>(c, d, a, b, x[ 4], 11, k3); MD4Step<H>(b, c, d, a, x[12], 15, k3);
        MD4Step<H>(a, b, c, d, x[ 2],  3, k3); MD4Step<H>(d, a, b, c, x[10],  9, k3); MD4Step<H>(c, d, a, b, x[ 6], 11, k3); MD4Step<H>(b, c, d, a, x[14], 15, k3);
        MD4Step<H>(a, b, c, d, x[ 1],  3, k3); MD4Step<H>(d, a, b, c, x[ 9],  9, k3); MD4Step<H>(c, d, a, b, x[ 5], 11, k3); MD4Step<H>(b, c, d, a, x[13], 15, k3);
        MD4Step<H>(a, b, c, d, x[ 3],  3, k3); MD4Step<H>(d, a, b, c, x[11],  9, k3); MD4Step<H>(c, d, a, b, x[ 7], 11, k3); MD4Step<H>(b, c, d, a, x[15], 15, k3);
        // clang-format on
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    ABCD[0] = a;
    ABCD[1] = b;
    ABCD[2] = c;
    ABCD[3] = d;
}

void MD5Transform(std::uint32_t* ABCD, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    std::uint32_t a = ABCD[0], b = ABCD[1], c = ABCD[2], d = ABCD[3];
    for (; BlockCount > 0; --BlockCount, Blocks += 64) {
        std::uint32_t x[16];
        LoadBlock(x, Blocks);
        // Kept for the feed-forward addition after the 64 steps.
        const std::uint32_t aa = a, bb = b, cc = c, dd = d;
        // The constants are RFC 1321's table T, the integer part of 2^32 * |sin(i)|.
        // clang-format off
        MD5Step<F>(a, b, c, d, x[ 0],  7, 0xD76AA478); MD5Step<F>(d, a, b, c, x[ 1], 12, 0xE8C7B756); MD5Step<F>(c, d, a, b, x[ 2], 17, 0x242070DB); MD5Step<F>(b, c, d, a, x[ 3], 22, 0xC1BDCEEE);
        MD5Step<F>(a, b, c, d, x[ 4],  7, 0xF57C0FAF); MD5Step<F>(d, a, b, c, x[ 5], 12, 0x4787C62A); MD5Step<F>(c, d, a, b, x[ 6], 17, 0xA8304613); MD5Step<F>(b, c, d, a, x[ 7], 22, 0xFD469501);
        MD5Step<F>(a, b, c, d, x[ 8],  7, 0x698098D8); MD5Step<F>(d, a, b, c, x[ 9], 12, 0x8B44F7AF); MD5Step<F>(c, d, a, b, x[10], 17, 0xFFFF5BB1); MD5Step<F>(b, c, d, a, x[11], 22, 0x895CD7BE);
        MD5Step<F>(a, b, c, d, x[12],  7, 0x6B901122); MD5Step<F>(d, a, b, c, x[13], 12, 0xFD987193); MD5Step<F>(c, d, a, b, x[14], 17, 0xA679438E); MD5Step<F>(b, c, d, a, x[15], 22, 0x49B40821);

        // Round 2 starts at word 1 and steps by 5 mod 16: 1, 6, 11, 0, 5, and so on.
        MD5Step<MD5G>(a, b, c, d, x[ 1],  5, 0xF61E2562); MD5Step<MD5G>(d, a, b, c, x[ 6],  9, 0xC040B340); MD5Step<MD5G>(c, d, a, b, x[11], 14, 0x265E5A51); MD5Step<MD5G>(b, c, d, a, x[ 0], 20, 0xE9B6C7AA);
        MD5Step<MD5G>(a, b, c, d, x[ 5],  5, 0xD62F105D); MD5Step<MD5G>(d, a, b, c, x[10],  9, 0x02441453); MD5Step<MD5G>(c, d, a, b, x[15], 14, 0xD8A1E681); MD5Step<MD5G>(b, c, d, a, x[ 4], 20, 0xE7D3FBC8);
        MD5Step<MD5G>(a, b, c, d, x[ 9],  5, 0x21E1CDE6); MD5Step<MD5G>(d, a, b, c, x[14],  9, 0xC33707D6); MD5Step<MD5G>(c, d, a, b, x[ 3], 14, 0xF4D50D87); MD5Step<MD5G>(b, c, d, a, x[ 8], 20, 0x455A14ED);
        MD5Step<MD5G>(a, b, c, d, x[13],  5, 0xA9E3E905); MD5Step<MD5G>(d, a, b, c, x[ 2],  9, 0xFCEFA3F8); MD5Step<MD5G>(c, d, a, b, x[ 7], 14, 0x676F02D9); MD5Step<MD5G>(b, c, d, a, x[12], 20, 0x8D2A4C8A);

        // Round 3 starts at word 5 and steps by 3 mod 16: 5, 8, 11, 14, 1, and so on.
        MD5Step<H>(a, b, c, d, x[ 5],  4, 0xFFFA3942); MD5Step<H>(d, a, b, c, x[ 8], 11, 0x8771F681); MD5Step<H>(c, d, a, b, x[11], 16, 0x6D9D6122); MD5Step<H>(b, c, d, a, x[14], 23, 0xFDE5380C);
        MD5Step<H>(a, b, c, d, x[ 1],  4, 0xA4BEEA44); MD5Step<H>(d, a, b, c, x[ 4], 11, 0x4BDECFA9); MD5Step<H>(c, d, a, b, x[ 7], 16, 0xF6BB4B60); MD5Step<H>(b, c, d, a, x[10], 23, 0xBEBFBC70);
        MD5Step<H>(a, b, c, d, x[13],  4, 0x289B7EC6); MD5Step<H>(d, a, b, c, x[ 0], 11, 0xEAA127FA); MD5Step<H>(c, d, a, b, x[ 3], 16, 0xD4EF3085); MD5Step<H>(b, c, d, a, x[ 6], 23, 0x04881D05);
        MD5Step<H>(a, b, c, d, x[ 9],  4, 0xD9D4D039); MD5Step<H>(d, a, b, c, x[12], 11, 0xE6DB99E5); MD5Step<H>(c, d, a, b, x[15], 16, 0x1FA27CF8); MD5Step<H>(b, c, d, a, x[ 2], 23, 0xC4AC5665);

        // Round 4 starts at word 0 and steps by 7 mod 16: 0, 7, 14, 5, 12, and so on.
        MD5Step<I>(a, b, c, d, x[ 0],  6, 0xF4292244); MD5Step<I>(d, a, b, c, x[ 7], 10, 0x432AFF97); MD5Step<I>(c, d, a, b, x[14], 15, 0xAB9423A7); MD5Step<I>(b, c, d, a, x[ 5], 21, 0xFC93A039);
        MD5Step<I>(a, b, c, d, x[12],  6, 0x655B59C3); MD5Step<I>(d, a, b, c, x[ 3], 10, 0x8F0CCC92); MD5Step<I>(c, d, a, b, x[10], 15, 0xFFEFF47D); MD5Step<I>(b, c, d, a, x[ 1], 21, 0x85845DD1);
        MD5Step<I>(a, b, c, d, x[ 8],  6, 0x6FA87E4F); MD5Step<I>(d, a, b, c, x[15], 10, 0xFE2CE6E0); MD5Step<I>(c, d, a, b, x[ 6], 15, 0xA3014314); MD5Step<I>(b, c, d, a, x[13], 21, 0x4E0811A1);
        MD5Step<I>(a, b, c, d, x[ 4],  6, 0xF7537E82); MD5Step<I>(d, a, b, c, x[11], 10, 0xBD3AF235); MD5Step<I>(c, d, a, b, x[ 2], 15, 0x2AD7D2BB); MD5Step<I>(b, c, d, a, x[ 9], 21, 0xEB86D391);
        // clang-format on
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    ABCD[0] = a;
    ABCD[1] = b;
    ABCD[2] = c;
    ABCD[3] = d;
}
