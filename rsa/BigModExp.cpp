// BigModExp.cpp: modular exponentiation, left to right over sliding windows of the exponent's bits.
// An odd modulus (every modulus of the keys and the prime tests) is worked in Montgomery form on
// 64-bit limbs; an even one by long division on the digits.
#include "rsa/BigNumber.h"
#include "rsa/BigScratch.h"
#include "rsa/Montgomery.h"

#include <algorithm>

namespace {

constexpr int kMaxWindow = 6;

// The window width that needs the fewest products for an exponent of `bits` bits: a table of
// 2^(w-1) odd powers, then about one product for every w + 1 bits.
int WindowBits(int bits)
{
    const auto products = [bits](int w) { return (1 << (w - 1)) + bits / (w + 1); };
    int best = 1;
    for (int w = 2; w <= kMaxWindow; ++w)
        if (products(w) < products(best))
            best = w;
    return best;
}

unsigned Bit(const TDigit* c, int i)
{
    return (c[i / 32] >> (i % 32)) & 1;
}

// Products modulo an even d (m significant digits) by long division on the digits themselves.
class TDividingModulus
{
public:
    using TWord = TDigit;
    static constexpr int MaxWords = MaxDigits;

    TDividingModulus(const TDigit* d, int m) : m_d(d), m_m(m) {}

    int Words() const { return m_m; }
    void Import(TDigit* a, const TDigit* b, int bn) { BigMod(a, b, bn, m_d, m_m); }
    void Export(TDigit* a, int dn, const TDigit* b)
    {
        BigAssignZero(a, dn);
        BigAssign(a, b, m_m);
    }
    void Multiply(TDigit* a, const TDigit* b, const TDigit* c) { BigModMult(a, b, c, m_d, m_m); }
    void Square(TDigit* a, const TDigit* b) { BigModMult(a, b, b, m_d, m_m); }

private:
    const TDigit* m_d;
    int m_m;
};

// a := b^c mod d for an exponent of `bits` significant bits (at least one), in the ring of d.
template <class TRing>
void SlidingWindowPower(TRing& ring, TDigit* a, const TDigit* b, const TDigit* c, int bits, int dn)
{
    using TWord = typename TRing::TWord;
    const int words = ring.Words();
    const int window = WindowBits(bits);
    const int powerCount = 1 << (window - 1);
    // b, b^3, b^5, ..., b^(2^window - 1): the values a window can take, which are all odd.
    TScratch<(1 << (kMaxWindow - 1)) * TRing::MaxWords, TWord> powers(powerCount * words);
    TScratch<TRing::MaxWords, TWord> t(words);
    ring.Import(powers, b, dn); // b is read before a is written: a may be b
    if (powerCount > 1)
        ring.Square(t, powers);
    for (int k = 1; k < powerCount; ++k)
        ring.Multiply(powers + k * words, powers + (k - 1) * words, t);

    // A window starts at a set bit and ends at the lowest set bit within `window` bits of it; t is
    // squared once for every bit and multiplied once for every window. The top bit opens the first.
    bool started = false;
    for (int top = bits - 1; top >= 0;) {
        if (Bit(c, top) == 0) {
            ring.Square(t, t);
            --top;
            continue;
        }
        int low = std::max(top - window + 1, 0);
        while (Bit(c, low) == 0)
            ++low;
        unsigned value = 0;
        for (int i = top; i >= low; --i)
            value = value << 1 | Bit(c, i);
        const TWord* power = powers + (value >> 1) * words;
        if (started) {
            for (int i = top; i >= low; --i)
                ring.Square(t, t);
            ring.Multiply(t, t, power);
        } else {
            std::copy_n(power, words, static_cast<TWord*>(t));
            started = true;
        }
        top = low - 1;
    }
    ring.Export(a, dn, t);
}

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
    const int bits = 32 * (ed - 1) + DigitBits(c[ed - 1]);
    if ((d[0] & 1) != 0) {
        TMontgomery ring(d, m);
        SlidingWindowPower(ring, a, b, c, bits, dn);
    } else {
        TDividingModulus ring(d, m);
        SlidingWindowPower(ring, a, b, c, bits, dn);
    }
}
