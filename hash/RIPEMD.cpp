// RIPEMD.cpp: RIPEMD-128 and RIPEMD-160 (Dobbertin, Bosselaers, Preneel; ISO/IEC 10118-3).
#include "hash/RIPEMD.h"

#include "hash/CryptoUtils.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

using TWords = std::array<std::uint32_t, 16>;
using TCompress = void (*)(std::array<std::uint32_t, 5>&, const std::uint8_t*, std::size_t);

// Message word and rotation of each step, left and right line; RIPEMD-128 runs the first 64 steps.
// clang-format off
constexpr std::uint8_t kWordLeft[80] = {
     0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,
     7,  4, 13,  1, 10,  6, 15,  3, 12,  0,  9,  5,  2, 14, 11,  8,
     3, 10, 14,  4,  9, 15,  8,  1,  2,  7,  0,  6, 13, 11,  5, 12,
     1,  9, 11, 10,  0,  8, 12,  4, 13,  3,  7, 15, 14,  5,  6,  2,
     4,  0,  5,  9,  7, 12,  2, 10, 14,  1,  3,  8, 11,  6, 15, 13};
constexpr std::uint8_t kWordRight[80] = {
     5, 14,  7,  0,  9,  2, 11,  4, 13,  6, 15,  8,  1, 10,  3, 12,
     6, 11,  3,  7,  0, 13,  5, 10, 14, 15,  8, 12,  4,  9,  1,  2,
    15,  5,  1,  3,  7, 14,  6,  9, 11,  8, 12,  2, 10,  0,  4, 13,
     8,  6,  4,  1,  3, 11, 15,  0,  5, 12,  2, 13,  9,  7, 10, 14,
    12, 15, 10,  4,  1,  5,  8,  7,  6,  2, 13, 14,  0,  3,  9, 11};
constexpr std::uint8_t kShiftLeft[80] = {
    11, 14, 15, 12,  5,  8,  7,  9, 11, 13, 14, 15,  6,  7,  9,  8,
     7,  6,  8, 13, 11,  9,  7, 15,  7, 12, 15,  9, 11,  7, 13, 12,
    11, 13,  6,  7, 14,  9, 13, 15, 14,  8, 13,  6,  5, 12,  7,  5,
    11, 12, 14, 15, 14, 15,  9,  8,  9, 14,  5,  6,  8,  6,  5, 12,
     9, 15,  5, 11,  6,  8, 13, 12,  5, 12, 13, 14, 11,  8,  5,  6};
constexpr std::uint8_t kShiftRight[80] = {
     8,  9,  9, 11, 13, 15, 15,  5,  7,  7,  8, 11, 14, 14, 12,  6,
     9, 13, 15,  7, 12,  8,  9, 11,  7,  7, 12,  7,  6, 15, 13, 11,
     9,  7, 15, 11,  8,  6,  6, 14, 12, 13,  5, 14, 13, 13,  7,  5,
    15,  5,  8, 11, 14, 14,  6, 14,  6,  9, 12,  9, 12,  5, 15,  8,
     8,  5, 12,  9, 12,  5, 14,  6,  8, 13,  6,  5, 15, 13, 11, 11};
// clang-format on

// Round constants. RIPEMD-128 stops after four rounds and ends its right line with 0 there.
constexpr std::uint32_t kConstLeft[5] = {0, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
constexpr std::uint32_t kConstRight[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0};

constexpr std::uint32_t RightConstant(std::size_t Words, std::size_t Round)
{
    return Round + 1 == Words ? 0 : kConstRight[Round];
}

// The boolean functions f1 to f5 (F = 0 to 4), each written so that x, the word finished last,
// passes through as few operations as can be: f2 in its multiplexer form, one operation shorter than
// the textbook one, and f4 as the sum of its two terms, which share no bit, so that the term without
// x joins the step's sum while x is still being computed.
template <int F>
constexpr std::uint32_t Boolean(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    if constexpr (F == 0)
        return x ^ y ^ z;
    else if constexpr (F == 1)
        return z ^ (x & (y ^ z));
    else if constexpr (F == 2)
        return (x | ~y) ^ z;
    else if constexpr (F == 3)
        return (x & z) + (y & ~z);
    else
        return x ^ (y | ~z);
}

// One step of a line of Words chaining words (4: RIPEMD-128, 5: RIPEMD-160). The words take the
// next role at every step, so the roles move instead of the values: at step J, A is
// v[-J mod Words], B the word after it, and so on, and the new word lands in A's place.
// RIPEMD-160 also adds E and turns C by 10.
template <std::size_t Words, std::size_t J, int F, int S>
inline void Step(std::array<std::uint32_t, Words>& v, std::uint32_t WordPlusConstant)
{
    constexpr std::size_t a = (Words - J % Words) % Words;
    constexpr std::size_t b = (a + 1) % Words, c = (a + 2) % Words, d = (a + 3) % Words;
    const std::uint32_t t = RotL32(v[a] + Boolean<F>(v[b], v[c], v[d]) + WordPlusConstant, S);
    if constexpr (Words == 5) {
        v[a] = t + v[(a + 4) % Words];
        v[c] = RotL32(v[c], 10);
    } else {
        v[a] = t;
    }
}

// Step J of both lines, side by side so that the processor can run them in parallel. The right
// line takes the boolean functions in reverse order.
template <std::size_t Words, std::size_t J>
inline void StepBothLines(std::array<std::uint32_t, Words>& left, std::array<std::uint32_t, Words>& right,
                          const TWords& X)
{
    constexpr std::size_t round = J / 16;
    Step<Words, J, round, kShiftLeft[J]>(left, X[kWordLeft[J]] + kConstLeft[round]);
    Step<Words, J, Words - 1 - round, kShiftRight[J]>(right, X[kWordRight[J]] + RightConstant(Words, round));
}

// Each block's words are read straight from it, and the chaining words stay in registers from one
// block to the next.
template <std::size_t Words, std::size_t... J>
inline void Compress(std::array<std::uint32_t, 5>& MDbuf, const std::uint8_t* Blocks, std::size_t BlockCount,
                     std::index_sequence<J...>)
{
    static_assert(sizeof...(J) % Words == 0, "the roles must be back in place after the last step");
    std::array<std::uint32_t, 5> chain = MDbuf;
    for (; BlockCount > 0; --BlockCount, Blocks += 64) {
        TWords X;
        for (std::size_t i = 0; i < X.size(); ++i)
            X[i] = LoadLittleEndian<std::uint32_t>(Blocks + 4 * i);
        std::array<std::uint32_t, Words> left, right;
        std::copy_n(chain.begin(), Words, left.begin());
        right = left;
        (StepBothLines<Words, J>(left, right, X), ...);
        // Both variants combine the lines by the same rotation of indices.
        const std::uint32_t first = chain[1] + left[2 % Words] + right[3 % Words];
        for (std::size_t i = 1; i < Words; ++i)
            chain[i] = chain[(i + 1) % Words] + left[(i + 2) % Words] + right[(i + 3) % Words];
        chain[0] = first;
    }
    MDbuf = chain;
}

// The selected compression of whole blocks into State's chaining words.
auto Into(TRIPEMDState& State, std::uint16_t Selector)
{
    const TCompress compress = Selector == 160 ? RMD160Compress : RMD128Compress;
    return
        [&State, compress](const std::uint8_t* Blocks, std::uint64_t Count) { compress(State.MDbuf, Blocks, Count); };
}

} // namespace

void RMD128Compress(std::array<std::uint32_t, 5>& MDbuf, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    Compress<4>(MDbuf, Blocks, BlockCount, std::make_index_sequence<64>());
}

void RMD160Compress(std::array<std::uint32_t, 5>& MDbuf, const std::uint8_t* Blocks, std::size_t BlockCount)
{
    Compress<5>(MDbuf, Blocks, BlockCount, std::make_index_sequence<80>());
}

void RMD128Init(TRIPEMDState& State)
{
    StartMessage(State);
    State.MDbuf = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0};
}

void RMD160Init(TRIPEMDState& State)
{
    RMD128Init(State);
    State.MDbuf[4] = 0xC3D2E1F0;
}

void RMDUpdate(TRIPEMDState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::uint16_t Selector)
{
    AbsorbMessage(State, Buffer, Length, Into(State, Selector));
}

void RMDFinal(TRIPEMDState& State, std::uint16_t Selector, std::string& Digest)
{
    FinishMessage<kLittleEndianPadding>(State, Into(State, Selector));

    // Each word least significant byte first, as the standard writes the digest.
    const std::size_t words = Selector == 160 ? 5 : 4;
    Digest.clear();
    for (std::size_t i = 0; i < words; ++i)
        AppendHex(Digest, 8, Swap32(State.MDbuf[i]));
}
