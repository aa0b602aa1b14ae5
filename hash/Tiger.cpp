// Tiger.cpp: the Tiger hash (Anderson and Biham, 1996), first version, with a chosen number of passes.
#include "hash/Tiger.h"

#include "hash/CryptoUtils.h"
#include "hash/TigerTables.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace {

using TWords = std::array<std::uint64_t, 8>;

constexpr const auto& t1 = kTigerSBoxes[0];
constexpr const auto& t2 = kTigerSBoxes[1];
constexpr const auto& t3 = kTigerSBoxes[2];
constexpr const auto& t4 = kTigerSBoxes[3];

// p ^ q, with both hidden from the compiler's reassociation, which would otherwise turn the xor
// of two pairs of look-ups into one chain of three xors. The empty asm emits no instruction.
inline std::uint64_t XorPairs(std::uint64_t p, std::uint64_t q)
{
#if defined(__GNUC__)
    asm("" : "+r"(p), "+r"(q));
#endif
    return p ^ q;
}

// The even bytes of c take a away through t1 to t4, the odd ones add to b through t4 to t1. The
// new a is the next round's c, so the path from one round to the next runs through its four
// look-ups: they are combined as two pairs side by side. The bytes come from the two 32-bit
// halves of c, which takes the compiler fewer shifts.
template <std::uint64_t Multiplier>
inline void Round(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, std::uint64_t x)
{
    c ^= x;
    const auto low = static_cast<std::uint32_t>(c), high = static_cast<std::uint32_t>(c >> 32);
    a -= XorPairs(t1[low & 0xFF] ^ t2[(low >> 16) & 0xFF], t3[high & 0xFF] ^ t4[(high >> 16) & 0xFF]);
    b += t4[(low >> 8) & 0xFF] ^ t3[low >> 24] ^ t2[(high >> 8) & 0xFF] ^ t1[high >> 24];
    b *= Multiplier;
}

template <std::uint64_t Multiplier>
inline void Pass(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, const TWords& x)
{
    Round<Multiplier>(a, b, c, x[0]);
    Round<Multiplier>(b, c, a, x[1]);
    Round<Multiplier>(c, a, b, x[2]);
    Round<Multiplier>(a, b, c, x[3]);
    Round<Multiplier>(b, c, a, x[4]);
    Round<Multiplier>(c, a, b, x[5]);
    Round<Multiplier>(a, b, c, x[6]);
    Round<Multiplier>(b, c, a, x[7]);
}

// Mixes the message words between passes, so that each pass sees different ones.
inline void KeySchedule(TWords& x)
{
    x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5;
    x[1] ^= x[0];
    x[2] += x[1];
    x[3] -= x[2] ^ (~x[1] << 19);
    x[4] ^= x[3];
    x[5] += x[4];
    x[6] -= x[5] ^ (~x[4] >> 23);
    x[7] ^= x[6];
    x[0] += x[7];
    x[1] -= x[0] ^ (~x[7] << 19);
    x[2] ^= x[1];
    x[3] += x[2];
    x[4] -= x[3] ^ (~x[2] >> 23);
    x[5] ^= x[4];
    x[6] += x[5];
    x[7] -= x[6] ^ 0x0123456789ABCDEF;
}

// Pass I with the key schedule before it (none before the first) and the multiplier 5, 7, then 9 for
// every later pass. Turning the values after each pass stands for the published renaming of a, b and
// c between passes: after three turns they are back.
template <int I>
inline void NumberedPass(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, TWords& x)
{
    if constexpr (I > 0)
        KeySchedule(x);
    Pass<I == 0 ? 5 : I == 1 ? 7 : 9>(a, b, c, x);
    std::tie(a, b, c) = std::tuple(c, a, b);
}

} // namespace

void TigerCompress(const std::uint8_t* Block, std::array<std::uint64_t, 3>& ABC, std::int32_t Passes)
{
    TWords x;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = LoadLittleEndian<std::uint64_t>(Block + 8 * i);
    auto [a, b, c] = ABC;
    // The published three passes run straight through; more loop on the last kind of pass.
    NumberedPass<0>(a, b, c, x);
    if (Passes >= 2)
        NumberedPass<1>(a, b, c, x);
    for (std::int32_t i = 2; i < Passes; ++i)
        NumberedPass<2>(a, b, c, x);
    ABC[0] ^= a;
    ABC[1] = b - ABC[1];
    ABC[2] += c;
}

namespace {

// TigerCompress over whole blocks that lie one after another.
auto Compression(TTigerState& State, std::int32_t Passes)
{
    return [&State, Passes](const std::uint8_t* Blocks, std::uint64_t Count) {
        for (std::uint64_t i = 0; i < Count; ++i)
            TigerCompress(Blocks + 64 * i, State.ABC, Passes);
    };
}

} // namespace

void TigerInit(TTigerState& State)
{
    StartMessage(State);
    State.ABC = {0x0123456789ABCDEF, 0xFEDCBA9876543210, 0xF096A5B4C3B2E187};
}

void TigerUpdate(TTigerState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::int32_t Passes)
{
    AbsorbMessage(State, Buffer, Length, Compression(State, Passes));
}

void TigerFinal(TTigerState& State, std::uint16_t Bits, std::int32_t Passes, std::string& Digest)
{
    // The first version of Tiger marks the message's end with 0x01, where MD4 has 0x80.
    constexpr TMDPadding kTigerPadding{0x01, std::endian::little, 8};
    FinishMessage<kTigerPadding>(State, Compression(State, Passes));

    // Each word as one number, most significant digit first, as the algorithm's authors print it;
    // the last word printed may be cut to its leading bytes.
    std::size_t bytesLeft = std::min<std::size_t>(Bits / 8, 24);
    Digest.clear();
    for (const std::uint64_t word : State.ABC) {
        const std::size_t bytes = std::min<std::size_t>(bytesLeft, 8);
        if (bytes == 0)
            break;
        AppendHex(Digest, static_cast<int>(2 * bytes), word >> (64 - 8 * bytes));
        bytesLeft -= bytes;
    }
}
