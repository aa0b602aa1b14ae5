// Montgomery.cpp: Montgomery products on 64-bit limbs, formed column by column with the reduction
// interleaved, so that each limb of the result is written once and nothing else is stored but the
// multiples of d that the reduction adds.
#include "rsa/Montgomery.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

__extension__ typedef unsigned __int128 TWide;

// The running sum of one column of limb products, three limbs wide.
struct TColumn
{
    TLimb Low = 0;
    TLimb Middle = 0;
    TLimb High = 0;

    void Add(TLimb x, TLimb y)
    {
        const TWide product = TWide{x} * y;
        AddWide(static_cast<TLimb>(product), static_cast<TLimb>(product >> 64));
    }

    // Adds 2 * Other: the cross products of a square, summed once.
    void AddTwice(const TColumn& Other)
    {
        AddWide(Other.Low << 1, Other.Middle << 1 | Other.Low >> 63);
        High += Other.High << 1 | Other.Middle >> 63;
    }

    // Returns the column's low limb; what remains is carried into the next column.
    TLimb Next()
    {
        const TLimb limb = Low;
        Low = Middle;
        Middle = High;
        High = 0;
        return limb;
    }

    // Adds low + high * 2^64.
    void AddWide(TLimb low, TLimb high)
    {
#if defined(__x86_64__)
        // One carry chain in the processor's add-with-carry: from the portable form below the compiler
        // sets the carries of a long unrolled column aside and sums them at its end.
        unsigned long long low64, middle64, high64;
        const unsigned char carry = _addcarry_u64(0, Low, low, &low64);
        _addcarry_u64(_addcarry_u64(carry, Middle, high, &middle64), High, 0, &high64);
        Low = low64;
        Middle = middle64;
        High = high64;
#else
        TWide sum;
        High += __builtin_add_overflow(TWide{Middle} << 64 | Low, TWide{high} << 64 | low, &sum);
        Low = static_cast<TLimb>(sum);
        Middle = static_cast<TLimb>(sum >> 64);
#endif
    }
};

// Calls step(sum, i) for i from `from` up to `to`, on a copy of state. The steps capture what they
// read by value and get the sum as an argument, so no address of a sum is ever kept and the sums
// stay in registers. With the limb count N known when compiling, every bound is a constant and the
// loops unroll completely: no index arithmetic, and no loop exits, whose counts change with every
// column, for the branch predictor to miss. N = 0 keeps the loops.
template <int N, class TState, class F>
inline void Accumulate(TState& state, int from, int to, F step)
{
    TState sum = state;
    if constexpr (N > 0) {
#pragma GCC unroll 64
        for (int i = from; i < to; ++i)
            step(sum, i);
    } else {
        for (int i = from; i < to; ++i)
            step(sum, i);
    }
    state = sum;
}

// a := a - d when a, with top as the limb above it, is not below d. For inputs below d the column
// sums stay below 2 * d * R, so a is below 2 * d, and one subtraction brings it below d.
template <int N>
void SubtractIfNotBelow(TLimb* a, TLimb top, const TLimb* d, int n)
{
    int i = n - 1;
    while (i > 0 && a[i] == d[i])
        --i;
    if (top == 0 && a[i] < d[i])
        return;
    TLimb borrow = 0;
    Accumulate<N>(borrow, 0, n, [=](TLimb& carried, int k) {
        const TWide difference = TWide{a[k]} - d[k] - carried;
        a[k] = static_cast<TLimb>(difference);
        carried = static_cast<TLimb>(difference >> 64) & 1;
    });
}

// Column k of b * c + Q * d, where the low n limbs of Q are chosen column by column so that each
// low column sums to 0 mod 2^64: the sum is then a multiple of R, and its high half is b * c / R,
// to which d may still have to be subtracted once. Limb k - n of a is written only after column k
// has read all it needs, so a may be b or c.
template <int N>
void MultiplyColumns(TLimb* a, const TLimb* b, const TLimb* c, const TLimb* d, TLimb* q, TLimb negInverse, int n)
{
    if constexpr (N > 0)
        n = N;
    TColumn column;
    Accumulate<N>(column, 0, n, [=](TColumn& sum, int k) {
        Accumulate<N>(sum, 0, k, [=](TColumn& s, int i) {
            s.Add(b[i], c[k - i]);
            s.Add(q[i], d[k - i]);
        });
        sum.Add(b[k], c[0]);
        q[k] = sum.Low * negInverse;
        sum.Add(q[k], d[0]);
        sum.Next(); // 0 by the choice of q[k]
    });
    Accumulate<N>(column, n, 2 * n - 1, [=](TColumn& sum, int k) {
        Accumulate<N>(sum, k - n + 1, n, [=](TColumn& s, int i) {
            s.Add(b[i], c[k - i]);
            s.Add(q[i], d[k - i]);
        });
        a[k - n] = sum.Next();
    });
    a[n - 1] = column.Next();
    SubtractIfNotBelow<N>(a, column.Next(), d, n);
}

// As MultiplyColumns with c = b, each cross product b[i] * b[j], i < j, formed once and doubled.
template <int N>
void SquareColumns(TLimb* a, const TLimb* b, const TLimb* d, TLimb* q, TLimb negInverse, int n)
{
    if constexpr (N > 0)
        n = N;
    const auto addSquares = [=](TColumn& sum, int k, int from) {
        TColumn cross;
        Accumulate<N>(cross, from, (k + 1) / 2, [=](TColumn& s, int i) { s.Add(b[i], b[k - i]); });
        sum.AddTwice(cross);
        if (k % 2 == 0)
            sum.Add(b[k / 2], b[k / 2]);
    };
    TColumn column;
    Accumulate<N>(column, 0, n, [=](TColumn& sum, int k) {
        addSquares(sum, k, 0);
        Accumulate<N>(sum, 0, k, [=](TColumn& s, int i) { s.Add(q[i], d[k - i]); });
        q[k] = sum.Low * negInverse;
        sum.Add(q[k], d[0]);
        sum.Next();
    });
    Accumulate<N>(column, n, 2 * n - 1, [=](TColumn& sum, int k) {
        addSquares(sum, k, k - n + 1);
        Accumulate<N>(sum, k - n + 1, n, [=](TColumn& s, int i) { s.Add(q[i], d[k - i]); });
        a[k - n] = sum.Next();
    });
    a[n - 1] = column.Next();
    SubtractIfNotBelow<N>(a, column.Next(), d, n);
}

void ToLimbs(TLimb* a, int n, const TDigit* b, int m)
{
    for (int i = 0; i < n; ++i) {
        const TLimb high = 2 * i + 1 < m ? b[2 * i + 1] : 0;
        a[i] = (high << 32) | b[2 * i];
    }
}

} // namespace

struct TMontgomeryKernels
{
    decltype(&MultiplyColumns<0>) Multiply;
    decltype(&SquareColumns<0>) Square;
};

namespace {

template <int N>
constexpr TMontgomeryKernels kKernels = {&MultiplyColumns<N>, &SquareColumns<N>};

// Unrolled for the moduli of the three key sizes and of their primes; other lengths take the loops.
const TMontgomeryKernels* KernelsFor([[maybe_unused]] int n)
{
#if !defined(VX_LOOPED_PRODUCTS)
    switch (n) {
    case 4: return &kKernels<4>;
    case 8: return &kKernels<8>;
    case 16: return &kKernels<16>;
    case 32: return &kKernels<32>;
    }
#endif
    return &kKernels<0>;
}

} // namespace

TMontgomery::TMontgomery(const TDigit* d, int m)
    : m_d(d)
    , m_m(m)
    , m_n((m + 1) / 2)
    , m_kernels(KernelsFor(m_n))
    , m_modulus(m_n)
    , m_r2(m_n)
    , m_quotients(m_n)
{
    ToLimbs(m_modulus, m_n, d, m);
    // d * d = 1 (mod 8) gives the inverse's low three bits; each Newton step doubles them.
    TLimb inverse = m_modulus[0];
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - m_modulus[0] * inverse;
    m_negInverse = 0 - inverse;

    // R mod d by division (R has 2n + 1 digits), then R^2 mod d as its square.
    TScratch<2 * MaxLimbs + 1> power(2 * m_n + 1);
    TScratch<MaxDigits> r(m);
    BigAssignZero(power, 2 * m_n);
    power[2 * m_n] = 1;
    BigMod(r, power, 2 * m_n + 1, d, m);
    BigModMult(r, r, r, d, m);
    ToLimbs(m_r2, m_n, r, m);
}

void TMontgomery::Import(TLimb* a, const TDigit* b, int bn)
{
    TScratch<MaxDigits> reduced(m_m);
    BigMod(reduced, b, bn, m_d, m_m);
    ToLimbs(a, m_n, reduced, m_m);
    Multiply(a, a, m_r2);
}

void TMontgomery::Export(TDigit* a, int dn, const TLimb* b)
{
    // Multiplying by 1 divides by R.
    TScratch<MaxLimbs, TLimb> one(m_n), value(m_n);
    for (int i = 0; i < m_n; ++i)
        one[i] = i == 0 ? 1 : 0;
    Multiply(value, b, one);
    BigAssignZero(a, dn);
    // The value is below d, so when d's top limb holds one digit its high half is 0 and left out.
    for (int i = 0; i < m_m; ++i)
        a[i] = static_cast<TDigit>(value[i / 2] >> (i % 2 * 32));
}

void TMontgomery::Multiply(TLimb* a, const TLimb* b, const TLimb* c)
{
    m_kernels->Multiply(a, b, c, m_modulus, m_quotients, m_negInverse, m_n);
}

void TMontgomery::Square(TLimb* a, const TLimb* b)
{
    m_kernels->Square(a, b, m_modulus, m_quotients, m_negInverse, m_n);
}
