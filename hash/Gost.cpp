// Gost.cpp: the GOST R 34.11-94 hash (test parameter set), with GOST 28147-89 as its block cipher.
#include "hash/Gost.h"

#include "hash/CryptoUtils.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// The S-boxes k1 to k8 of the test parameter set; entry j of a row is the output for input nibble j.
// k1 substitutes the least significant nibble of the round input, k8 the most significant.
// clang-format off
constexpr std::uint8_t kSBoxes[8][16] = {
    { 4, 10,  9,  2, 13,  8,  0, 14,  6, 11,  1, 12,  7, 15,  5,  3},
    {14, 11,  4, 12,  6, 13, 15, 10,  2,  3,  8,  1,  0,  7,  5,  9},
    { 5,  8,  1, 13, 10,  3,  4,  2, 14, 15, 12,  7,  6,  0,  9, 11},
    { 7, 13, 10,  1,  0,  8,  9, 15, 14,  4,  6, 12, 11,  2,  5,  3},
    { 6, 12,  7,  1,  5, 15, 13,  8,  4, 10,  9, 14,  0,  3, 11,  2},
    { 4, 11, 10,  0,  7,  2,  1, 13,  3,  6,  8,  5,  9, 12, 15, 14},
    {13, 11,  4,  1,  3, 15,  5,  9,  0, 10, 14,  7,  6,  8,  2, 12},
    { 1, 15, 13,  0,  5,  7, 10,  4,  9,  2,  3, 14,  6, 11,  8, 12},
};
// clang-format on

// The substitution and the rotation by 11 of the round function are linear in the byte positions,
// so each byte p of the round input has a table: both its nibbles substituted (k(2p+1) low,
// k(2p+2) high), put back at bit 8p and rotated as a whole word.
using TByteTables = std::array<std::array<std::uint32_t, 256>, 4>;

consteval TByteTables MakeByteTables()
{
    TByteTables tables{};
    for (std::size_t p = 0; p < 4; ++p)
        for (std::uint32_t x = 0; x < 256; ++x) {
            const std::uint32_t pair = kSBoxes[2 * p][x & 15] | (kSBoxes[2 * p + 1][x >> 4] << 4);
            tables[p][x] = std::rotl(pair << (8 * p), 11);
        }
    return tables;
}
constexpr TByteTables kByteTables = MakeByteTables();

inline std::uint32_t RoundFunction(std::uint32_t x)
{
    return kByteTables[0][x & 0xFF] ^ kByteTables[1][(x >> 8) & 0xFF] ^ kByteTables[2][(x >> 16) & 0xFF] ^
           kByteTables[3][x >> 24];
}

// Round R of several independent encryptions at once, so that the processor overlaps their
// lookups. Instead of exchanging the halves after each round, the halves take turns: even rounds
// change N2, odd rounds N1. Keys K1 to K8 serve rounds 0 to 23 in order, K8 to K1 the last eight.
template <std::size_t R, std::size_t... Lane>
inline void EncryptRound(std::uint32_t* n1, std::uint32_t* n2, const TGostWords* keys, std::index_sequence<Lane...>)
{
    constexpr std::size_t k = R < 24 ? R % 8 : 7 - R % 8;
    if constexpr (R % 2 == 0)
        ((n2[Lane] ^= RoundFunction(n1[Lane] + keys[Lane][k])), ...);
    else
        ((n1[Lane] ^= RoundFunction(n2[Lane] + keys[Lane][k])), ...);
}

// 32 rounds. The last round leaves the halves unexchanged, so the halves end where the turns put
// them: N1 in n2, N2 in n1; the caller reads them back crosswise.
template <std::size_t Lanes, std::size_t... R>
inline void EncryptLanes(std::uint32_t* n1, std::uint32_t* n2, const TGostWords* keys, std::index_sequence<R...>)
{
    (EncryptRound<R>(n1, n2, keys, std::make_index_sequence<Lanes>()), ...);
}

// A(Y) for Y = y4 || y3 || y2 || y1 of 64 bits each: (y1 ^ y2) || y4 || y3 || y2.
TGostWords TransformA(const TGostWords& y)
{
    return {y[2], y[3], y[4], y[5], y[6], y[7], y[0] ^ y[2], y[1] ^ y[3]};
}

// P: byte i + 4k of the result is byte 8i + k of Y (i = 0..3, k = 0..7, byte 0 least significant),
// a transpose of the 4 x 8 bytes of the quarters y1 to y4: word k of the result gathers byte k of
// each quarter. Done as two rounds of interleaving, bytes of pairs of quarters and then 16-bit
// halves of those, each round a few masks and shifts on 64 bits instead of 32 byte moves.
TGostWords TransformP(const TGostWords& y)
{
    std::uint64_t q[4];
    for (std::size_t i = 0; i < 4; ++i)
        q[i] = y[2 * i] | (std::uint64_t{y[2 * i + 1]} << 32);
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF, kEvenHalves = 0x0000FFFF0000FFFF;
    // Bytes 0, 2, 4, 6 (even) and 1, 3, 5, 7 (odd) of q0 and q1 side by side, and of q2 and q3.
    const std::uint64_t even01 = (q[0] & kEvenBytes) | ((q[1] & kEvenBytes) << 8);
    const std::uint64_t odd01 = ((q[0] >> 8) & kEvenBytes) | (q[1] & ~kEvenBytes);
    const std::uint64_t even23 = (q[2] & kEvenBytes) | ((q[3] & kEvenBytes) << 8);
    const std::uint64_t odd23 = ((q[2] >> 8) & kEvenBytes) | (q[3] & ~kEvenBytes);
    // Each 32 bits now hold one byte position of all four quarters: words k and k + 4 together.
    const std::uint64_t w04 = (even01 & kEvenHalves) | ((even23 & kEvenHalves) << 16);
    const std::uint64_t w26 = ((even01 >> 16) & kEvenHalves) | (even23 & ~kEvenHalves);
    const std::uint64_t w15 = (odd01 & kEvenHalves) | ((odd23 & kEvenHalves) << 16);
    const std::uint64_t w37 = ((odd01 >> 16) & kEvenHalves) | (odd23 & ~kEvenHalves);
    const auto low = [](std::uint64_t x) { return static_cast<std::uint32_t>(x); };
    const auto high = [](std::uint64_t x) { return static_cast<std::uint32_t>(x >> 32); };
    return {low(w04), low(w15), low(w26), low(w37), high(w04), high(w15), high(w26), high(w37)};
}

TGostWords Xor(const TGostWords& a, const TGostWords& b)
{
    TGostWords out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = a[i] ^ b[i];
    return out;
}

// The constant of the third key; those of the second and fourth are zero.
constexpr TGostWords kC3 = {0xFF00FF00, 0xFF00FF00, 0x00FF00FF, 0x00FF00FF,
                            0x00FFFF00, 0xFF0000FF, 0x000000FF, 0xFF00FFFF};

std::array<TGostWords, 4> MakeKeys(const TGostWords& H, const TGostWords& M)
{
    std::array<TGostWords, 4> keys;
    TGostWords u = H, v = M;
    keys[0] = TransformP(Xor(u, v));
    for (std::size_t j = 1; j < 4; ++j) {
        u = TransformA(u);
        if (j == 2)
            u = Xor(u, kC3);
        v = TransformA(TransformA(v));
        keys[j] = TransformP(Xor(u, v));
    }
    return keys;
}

// psi shifts Y, as sixteen 16-bit words w0 (least significant) to w15, down by one word and puts
// w0 ^ w1 ^ w2 ^ w3 ^ w12 ^ w15 on top. Run in a longer array, the words after the first 16 are
// the new tops, and after n shifts the value is the 16 words from w[n] on.
template <std::size_t N>
void Psi(std::uint16_t* w)
{
    for (std::size_t t = 0; t < N; ++t)
        w[t + 16] = w[t] ^ w[t + 1] ^ w[t + 2] ^ w[t + 3] ^ w[t + 12] ^ w[t + 15];
}

void XorInto(std::uint16_t* w, const TGostWords& x)
{
    for (std::size_t i = 0; i < x.size(); ++i) {
        w[2 * i] ^= static_cast<std::uint16_t>(x[i]);
        w[2 * i + 1] ^= static_cast<std::uint16_t>(x[i] >> 16);
    }
}

// psi^61(H ^ psi(M ^ psi^12(S))), all in one array of 16 + 12 + 1 + 61 words.
TGostWords Shuffle(const TGostWords& H, const TGostWords& M, const TGostWords& S)
{
    std::uint16_t w[16 + 12 + 1 + 61] = {};
    XorInto(w, S);
    Psi<12>(w);
    XorInto(w + 12, M);
    Psi<1>(w + 12);
    XorInto(w + 13, H);
    Psi<61>(w + 13);
    const std::uint16_t* y = w + 13 + 61;
    TGostWords out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = y[2 * i] | (std::uint32_t{y[2 * i + 1]} << 16);
    return out;
}

// Sum := Sum + x modulo 2^256, the carry passing from each word into the next.
void Add(TGostWords& sum, const TGostWords& x)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        carry += std::uint64_t{sum[i]} + x[i];
        sum[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
}

} // namespace

std::uint64_t GostEncrypt(const TGostWords& Key, std::uint64_t Block)
{
    std::uint32_t n1 = static_cast<std::uint32_t>(Block), n2 = static_cast<std::uint32_t>(Block >> 32);
    EncryptLanes<1>(&n1, &n2, &Key, std::make_index_sequence<32>());
    return (std::uint64_t{n1} << 32) | n2;
}

TGostWords GostStep(const TGostWords& H, const TGostWords& M)
{
    const std::array<TGostWords, 4> keys = MakeKeys(H, M);
    // Each 64-bit quarter h1 to h4 of H under its own key, the four side by side.
    std::uint32_t n1[4], n2[4];
    for (std::size_t i = 0; i < 4; ++i) {
        n1[i] = H[2 * i];
        n2[i] = H[2 * i + 1];
    }
    EncryptLanes<4>(n1, n2, keys.data(), std::make_index_sequence<32>());
    TGostWords S;
    for (std::size_t i = 0; i < 4; ++i) {
        S[2 * i] = n2[i];
        S[2 * i + 1] = n1[i];
    }
    return Shuffle(H, M, S);
}

void GostInit(TGostState& State)
{
    State = TGostState{};
}

void GostProcessBlock(TGostState& State, const std::uint8_t* Block, std::uint32_t Bits)
{
    TGostWords M;
    for (std::size_t i = 0; i < M.size(); ++i)
        M[i] = LoadLittleEndian<std::uint32_t>(Block + 4 * i);
    Add(State.Sum, M);
    State.Hash = GostStep(State.Hash, M);
    Add(State.Len, TGostWords{Bits});
}

void GostUpdate(TGostState& State, const std::uint8_t* Buffer, std::uint32_t Length)
{
    const std::uint32_t taken = std::min<std::uint32_t>(Length, 32 - State.Index);
    if (taken > 0) // Buffer may be null when Length is 0, which memcpy must not see
        std::memcpy(State.Buffer.data() + State.Index, Buffer, taken);
    State.Index += taken;
    if (State.Index < 32)
        return;
    GostProcessBlock(State, State.Buffer.data(), 256);
    // Whole blocks straight from Buffer, but the block that ends the input waits in State.Buffer
    // until more input or the final comes; when it is folded in does not change the digest.
    // The loop compares what remains with 32, since i + 32 would wrap for a Length within 32 bytes
    // of 4 GiB and read past the input.
    std::uint32_t i = taken;
    for (; Length - i > 32; i += 32)
        GostProcessBlock(State, Buffer + i, 256);
    State.Index = Length - i;
    if (State.Index > 0)
        std::memcpy(State.Buffer.data(), Buffer + i, State.Index);
}

void GostFinal(TGostState& State, std::string& Digest)
{
    if (State.Index > 0) {
        std::fill(State.Buffer.begin() + State.Index, State.Buffer.end(), std::uint8_t{0});
        GostProcessBlock(State, State.Buffer.data(), State.Index * 8);
    }
    State.Hash = GostStep(State.Hash, State.Len);
    State.Hash = GostStep(State.Hash, State.Sum);
    Digest.clear();
    for (const std::uint32_t word : State.Hash)
        AppendHex(Digest, 8, Swap32(word));
}
