// BigModExp.cpp: modular exponentiation, left to right over fixed four-bit groups of the exponent.
// An odd modulus (every modulus of the keys and the prime tests) is worked in Montgomery form, so a
// step costs two products instead of a product and a long division; an even one uses BigModMult.
#include "rsa/BigNumber.h"
#include "rsa/BigScratch.h"

namespace {

constexpr int kGroupBits = 4;
constexpr int kPowers = 1 << kGroupBits;

// Products modulo d (m significant digits, m > 0) on numbers below d held in m digits. For an odd
// d they are kept as x * R mod d with R = 2^(32m).
class TModulus
{
public:
    TModulus(const TDigit* d, int m) : m_d(d), m_m(m), m_odd((d[0] & 1) != 0)
    {
        // -1/d mod 2^32 by Newton's iteration: d * d = 1 (mod 8) gives three bits, each step doubles them.
        TDigit inverse = d[0];
        for (int i = 0; i < 4; ++i)
            inverse *= 2 - d[0] * inverse;
        m_negInverse = 0 - inverse;
    }

    // a := b (bn digits, any size) in working form.
    void Import(TDigit* a, const TDigit* b, int bn)
    {
        if (!m_odd) {
            BigMod(a, b, bn, m_d, m_m);
            return;
        }
        BigAssignZero(m_product, m_m);
        BigAssign(m_product + m_m, b, bn);
        BigMod(a, m_product, bn + m_m, m_d, m_m);
    }

    // a := b * c in working form; a may be b or c, and b may be c.
    void Multiply(TDigit* a, const TDigit* b, const TDigit* c)
    {
        if (!m_odd) {
            BigModMult(a, b, c, m_d, m_m);
            return;
        }
        BigMult(m_product, b, c, m_m);
        Reduce(a);
    }

    // a := b out of working form (m digits).
    void Export(TDigit* a, const TDigit* b)
    {
        if (!m_odd) {
            BigAssign(a, b, m_m);
            return;
        }
        BigAssign(m_product, b, m_m);
        BigAssignZero(m_product + m_m, m_m);
        Reduce(a);
    }

private:
    // a := m_product / R mod d, for a product below d * R. Each step adds the multiple of d that
    // clears the lowest digit left; the carry out of digit i + m is held back for the next step.
    void Reduce(TDigit* a)
    {
        TDigit* const t = m_product;
        TDigit heldCarry = 0;
        for (int i = 0; i < m_m; ++i) {
            const TDigit carry = AddDigitMult(t + i, t + i, t[i] * m_negInverse, m_d, m_m);
            const std::uint64_t sum = std::uint64_t{t[i + m_m]} + carry + heldCarry;
            t[i + m_m] = static_cast<TDigit>(sum);
            heldCarry = static_cast<TDigit>(sum >> 32);
        }
        // The result is below 2d; one subtraction brings it below d, its borrow cancelling heldCarry.
        if (heldCarry != 0 || BigCmp(t + m_m, m_d, m_m) >= 0)
            BigSub(t + m_m, t + m_m, m_d, m_m);
        BigAssign(a, t + m_m, m_m);
    }

    const TDigit* m_d;
    int m_m;
    bool m_odd;
    TDigit m_negInverse = 0;
    TScratch<2 * MaxDigits> m_product;
};

} // namespace

void BigModExp(TDigit* a, const TDigit* b, const TDigit* c, int cn, const TDigit* d, int dn)
{
    const int ed = BigDigitCount(c, cn);
    const int m = BigDigitCount(d, dn);
    // A zero exponent gives 1 whatever d is; a zero d reduces nothing, so the result stays at 1.
    if (ed == 0 || m == 0) {
        BigAssignZero(a, dn);
        a[0] = 1;
        return;
    }

    // powers holds b^0 .. b^15 in working form, m digits each. b is read before a is written.
    TModulus modulus(d, m);
    TScratch<kPowers * MaxDigits> powers;
    TScratch<MaxDigits> t;
    const TDigit one = 1;
    modulus.Import(powers, &one, 1);
    modulus.Import(powers + m, b, dn);
    for (int k = 2; k < kPowers; ++k)
        modulus.Multiply(powers + k * m, powers + (k - 1) * m, powers + m);

    // The first non-zero group sets t; each later group squares t four times, then multiplies.
    bool started = false;
    for (int i = ed - 1; i >= 0; --i)
        for (int shift = 32 - kGroupBits; shift >= 0; shift -= kGroupBits) {
            const unsigned group = (c[i] >> shift) & (kPowers - 1);
            if (started) {
                for (int s = 0; s < kGroupBits; ++s)
                    modulus.Multiply(t, t, t);
                if (group != 0)
                    modulus.Multiply(t, t, powers + group * m);
            } else if (group != 0) {
                BigAssign(t, powers + group * m, m);
                started = true;
            }
        }
    BigAssignZero(a, dn);
    modulus.Export(a, t);
}
