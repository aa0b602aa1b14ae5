#pragma once
// The steps of SHA-256 and SHA-512 (FIPS 180-2) with the message word already chosen, shared by the
// portable compressions and those that expand the message on vector registers.
#include "hash/CryptoUtils.h"
#include "hash/SHATables.h"

#include <cstdint>
#include <type_traits>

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

// The step helpers are forced inline: a compression is only fast when its working words stay in
// registers from the first step to the last, and the unrolled body grows past the size up to which
// the compiler inlines on its own.

// One step, given the message word plus the step's constant. Only d and h change, so the caller
// renames the eight words instead of moving them. AndNot writes Ch as the sum of its two terms, which
// share no bit: with an and-not instruction (BMI1) neither term then needs a copy of a word.
template <class Rules, bool AndNot = false, class TWord = typename Rules::TWord>
[[gnu::always_inline]] inline void SHA2Step(TWord a, TWord b, TWord c, TWord& d, TWord e, TWord f, TWord g, TWord& h,
                                            TWord WordPlusConstant)
{
    // Terms that are ready early go first. Maj is written so that its a ^ b is the next step's b ^ c.
    h += WordPlusConstant;
    if constexpr (AndNot) {
        h += ~e & g;
        h += e & f;
    } else {
        h += g ^ (e & (f ^ g));
    }
    h += Rules::Sigma1(e);
    d += h;
    h += ((a ^ b) & (b ^ c)) ^ b;
    h += Rules::Sigma0(a);
}

// Steps Round to Round + 7, which bring the names back to where they started. WordPlusConstant(i),
// with i a std::integral_constant, gives the message word plus constant of step i.
template <class Rules, int Round, bool AndNot = false, class TWord, class TWordPlusConstant>
[[gnu::always_inline]] inline void SHA2Steps8(TWord& a, TWord& b, TWord& c, TWord& d, TWord& e, TWord& f, TWord& g,
                                              TWord& h, TWordPlusConstant&& WordPlusConstant)
{
    using std::integral_constant;
    // clang-format off
    SHA2Step<Rules, AndNot>(a, b, c, d, e, f, g, h, WordPlusConstant(integral_constant<int, Round + 0>()));
    SHA2Step<Rules, AndNot>(h, a, b, c, d, e, f, g, WordPlusConstant(integral_constant<int, Round + 1>()));
    SHA2Step<Rules, AndNot>(g, h, a, b, c, d, e, f, WordPlusConstant(integral_constant<int, Round + 2>()));
    SHA2Step<Rules, AndNot>(f, g, h, a, b, c, d, e, WordPlusConstant(integral_constant<int, Round + 3>()));
    SHA2Step<Rules, AndNot>(e, f, g, h, a, b, c, d, WordPlusConstant(integral_constant<int, Round + 4>()));
    SHA2Step<Rules, AndNot>(d, e, f, g, h, a, b, c, WordPlusConstant(integral_constant<int, Round + 5>()));
    SHA2Step<Rules, AndNot>(c, d, e, f, g, h, a, b, WordPlusConstant(integral_constant<int, Round + 6>()));
    SHA2Step<Rules, AndNot>(b, c, d, e, f, g, h, a, WordPlusConstant(integral_constant<int, Round + 7>()));
    // clang-format on
}
