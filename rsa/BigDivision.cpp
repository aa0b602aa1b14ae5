// BigDivision.cpp: long division and the routines built on it: remainder, modular product,
// greatest common divisor and modular inverse.
#include "rsa/BigNumber.h"
#include "rsa/BigScratch.h"

namespace {

constexpr std::uint64_t kBase = std::uint64_t{1} << 32;

// The quotient digit of the remainder's top three digits u2 u1 u0 by the normalised divisor's top
// two v1 v0 (v0 is 0 for a one-digit divisor). Knuth's test on the third digit leaves it at most
// one too large and never too small.
TDigit EstimateQuotientDigit(TDigit u2, TDigit u1, TDigit u0, TDigit v1, TDigit v0)
{
    // The remainder so far is below the divisor, so u2 never exceeds v1.
    const std::uint64_t top = (std::uint64_t{u2} << 32) | u1;
    const TDigit high[2] = {u1, u2};
    std::uint64_t estimate = u2 == v1 ? kBase - 1 : DigitDiv(high, v1);
    std::uint64_t rest = top - estimate * v1;
    while (rest < kBase && estimate * v0 > ((rest << 32) | u0)) {
        --estimate;
        rest += v1;
    }
    return static_cast<TDigit>(estimate);
}

// Moves three working numbers along: (a, b, c) := (b, c, a), so a's storage is free for the next.
void Rotate(TDigit*& a, TDigit*& b, TDigit*& c)
{
    TDigit* const freed = a;
    a = b;
    b = c;
    c = freed;
}

} // namespace

void BigDivMod(TDigit* q, TDigit* r, const TDigit* c, int cn, const TDigit* d, int dn)
{
    const int dd = BigDigitCount(d, dn);
    if (dd == 0)
        return;
    const int cd = BigDigitCount(c, cn);
    if (cd < dd) {
        // The remainder is c itself; it is copied before q, which may be c, is cleared.
        BigAssignZero(r, dn);
        BigAssign(r, c, cd);
        BigAssignZero(q, cn);
        return;
    }

    // Both operands shifted until the divisor's top bit is set, so the estimates are close.
    const int shift = 32 - DigitBits(d[dd - 1]);
    TScratch<2 * MaxDigits + 1> remainder(cd + 1);
    TScratch<MaxDigits> divisor(dd);
    remainder[cd] = BigShiftLeft(remainder, c, shift, cd);
    BigShiftLeft(divisor, d, shift, dd);
    const TDigit v1 = divisor[dd - 1];
    const TDigit v0 = dd > 1 ? divisor[dd - 2] : 0;

    BigAssignZero(q, cn);
    for (int i = cd - dd; i >= 0; --i) {
        TDigit* part = remainder + i; // dd + 1 digits, below divisor * 2^32
        const TDigit u0 = dd > 1 ? part[dd - 2] : 0;
        TDigit estimate = EstimateQuotientDigit(part[dd], part[dd - 1], u0, v1, v0);
        if (SubDigitMult(part, part, estimate, divisor, dd) > part[dd]) {
            BigAdd(part, part, divisor, dd); // the estimate was one too large
            --estimate;
        }
        part[dd] = 0;
        q[i] = estimate;
    }

    BigAssignZero(r, dn);
    BigShiftRight(r, remainder, shift, dd);
}

void BigMod(TDigit* a, const TDigit* b, int bn, const TDigit* c, int cn)
{
    TScratch<2 * MaxDigits + 1> quotient(bn);
    BigDivMod(quotient, a, b, bn, c, cn);
}

void BigModMult(TDigit* a, const TDigit* b, const TDigit* c, const TDigit* d, int n)
{
    TScratch<2 * MaxDigits> product(2 * n);
    BigMult(product, b, c, n);
    BigMod(a, product, 2 * n, d, n);
}

void BigGcd(TDigit* a, const TDigit* b, const TDigit* c, int n)
{
    TScratch<MaxDigits> first(n), second(n), third(n);
    TDigit* u = first;
    TDigit* v = second;
    TDigit* rest = third;
    BigAssign(u, b, n);
    BigAssign(v, c, n);
    while (!BigIsZero(v, n)) {
        BigMod(rest, u, n, v, n);
        Rotate(u, v, rest);
    }
    BigAssign(a, u, n);
}

void BigModInv(TDigit* a, const TDigit* b, const TDigit* c, int n)
{
    // Extended Euclid on b and c. The cofactors of b alternate in sign, so only their magnitudes
    // are kept, and the sign of the one that goes with the current remainder is kept apart.
    TScratch<MaxDigits> x0Digits(n), x1Digits(n), x2Digits(n), r0Digits(n), r1Digits(n), r2Digits(n), quotient(n);
    TScratch<2 * MaxDigits> product(2 * n);
    TDigit* x0 = x0Digits;
    TDigit* x1 = x1Digits;
    TDigit* x2 = x2Digits;
    TDigit* r0 = r0Digits;
    TDigit* r1 = r1Digits;
    TDigit* r2 = r2Digits;
    BigAssignZero(x0, n);
    x0[0] = 1;
    BigAssignZero(x1, n);
    BigAssign(r0, b, n);
    BigAssign(r1, c, n);
    bool negative = false;
    while (!BigIsZero(r1, n)) {
        BigDivMod(quotient, r2, r0, n, r1, n);
        // x2 never exceeds c, so the low n digits of the product hold all of it.
        BigMult(product, quotient, x1, n);
        BigAdd(x2, x0, product, n);
        Rotate(x0, x1, x2);
        Rotate(r0, r1, r2);
        negative = !negative;
    }
    if (negative)
        BigSub(a, c, x0, n);
    else
        BigAssign(a, x0, n);
}
