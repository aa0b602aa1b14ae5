#pragma once
// Products modulo an odd number in Montgomery form on 64-bit limbs: a number x below d is held as
// x * R mod d with R = 2^(64n) for the n limbs of d, so a product needs no division. The digits
// of the interface are read and written only on the way in and out.
#include "rsa/BigNumber.h"
#include "rsa/BigScratch.h"

#include <cstdint>

using TLimb = std::uint64_t;

struct TMontgomeryKernels;

constexpr int MaxLimbs = (MaxDigits + 1) / 2;

class TMontgomery
{
public:
    // d is odd with m > 0 significant digits and stays unchanged while this lives.
    TMontgomery(const TDigit* d, int m);
    TMontgomery(const TMontgomery&) = delete;
    TMontgomery& operator=(const TMontgomery&) = delete;

    using TWord = TLimb;
    static constexpr int MaxWords = MaxLimbs;
    int Words() const { return m_n; }
    // a := b mod d in Montgomery form, for b of bn digits of any value.
    void Import(TLimb* a, const TDigit* b, int bn);
    // a := b out of Montgomery form, in dn digits (at least the digits of d).
    void Export(TDigit* a, int dn, const TLimb* b);
    // a := b * c; a may be b or c.
    void Multiply(TLimb* a, const TLimb* b, const TLimb* c);
    // a := b * b; a may be b.
    void Square(TLimb* a, const TLimb* b);

private:
    const TDigit* m_d;
    int m_m;
    int m_n;
    const TMontgomeryKernels* m_kernels; // the product loops for n limbs
    TLimb m_negInverse;                  // -1/d mod 2^64
    TScratch<MaxLimbs, TLimb> m_modulus;
    TScratch<MaxLimbs, TLimb> m_r2;        // R^2 mod d, which takes a number into Montgomery form
    TScratch<MaxLimbs, TLimb> m_quotients; // the multiples of d each product adds, wiped with the rest
};
