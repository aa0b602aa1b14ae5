// PrimeRecovery.cpp: the factors of an RSA modulus from its exponents.
#include "rsa/PrimeRecovery.h"

#include "rsa/BigScratch.h"

#include <utility>

namespace {

constexpr int kDigits = NumberDigits;
// Each base finds the factors with probability at least 1/2 when D * E - 1 is a multiple of
// lambda(N); 100 failures in a row mean it is not one.
constexpr TDigit kLastBase = 101;

using TNumber = TScratch<kDigits>;

bool Equals(const TDigit* a, const TDigit* b)
{
    return BigCmp(a, b, kDigits) == 0;
}

bool IsSmall(const TDigit* a, TDigit Value)
{
    return BigDigitCount(a, kDigits) <= 1 && a[0] == Value;
}

// a := b >> Bits over kDigits digits; a may be b.
void ShiftRight(TDigit* a, const TDigit* b, int Bits)
{
    const int digits = Bits / 32;
    for (int i = 0; i < kDigits; ++i)
        a[i] = i + digits < kDigits ? b[i + digits] : 0;
    BigShiftRight(a, a, Bits % 32, kDigits);
}

int TrailingZeroBits(const TDigit* a)
{
    int bits = 0;
    int i = 0;
    while (a[i] == 0)
        ++i, bits += 32;
    for (TDigit digit = a[i]; (digit & 1) == 0; digit >>= 1)
        ++bits;
    return bits;
}

// Factor := a nontrivial factor of N, found from base G: G^R squared until it first becomes 1
// gives a square root of 1 other than +-1, whose gcd with N less one splits N.
bool SplitWithBase(const TDigit* N, const TDigit* NMinusOne, const TDigit* R, int T, TDigit G, TDigit* Factor)
{
    TNumber base, y, square, one;
    BigAssignZero(base, kDigits);
    base[0] = G;
    BigAssignZero(one, kDigits);
    one[0] = 1;
    BigModExp(y, base, R, kDigits, N, kDigits);
    if (IsSmall(y, 1) || Equals(y, NMinusOne))
        return false;
    for (int i = 0; i < T; ++i) {
        BigModMult(square, y, y, N, kDigits);
        if (IsSmall(square, 1)) {
            BigSub(y, y, one, kDigits);
            BigGcd(Factor, y, N, kDigits);
            return true;
        }
        if (Equals(square, NMinusOne))
            return false;
        BigAssign(y, square, kDigits);
    }
    return false;
}

} // namespace

TCrtKey::~TCrtKey()
{
    for (TBigNumber* number : {&P, &Q, &DP, &DQ, &QInverse})
        SecureWipe(number->data(), sizeof *number);
}

bool RecoverCrtKey(const TBigNumber& N, const TBigNumber& E, const TBigNumber& D, TCrtKey& Key)
{
    // An even or tiny modulus is no product of two odd primes; D * E - 1 must be even and not zero.
    if ((N[0] & 1) == 0 || BigDigitCount(N.data(), kDigits) == 0 || IsSmall(N.data(), 1))
        return false;
    TScratch<2 * kDigits> product;
    TNumber k, r, one, nMinusOne, rest, pMinusOne;
    BigAssignZero(one, kDigits);
    one[0] = 1;
    BigMult(product, D.data(), E.data(), kDigits);
    BigAssign(k, product, kDigits);
    BigSub(k, k, one, kDigits);
    if (BigIsZero(k, kDigits) || (k[0] & 1) != 0)
        return false;
    const int t = TrailingZeroBits(k);
    ShiftRight(r, k, t);
    BigSub(nMinusOne, N.data(), one, kDigits);

    bool split = false;
    for (TDigit g = 2; g <= kLastBase && !split; ++g)
        split = SplitWithBase(N.data(), nMinusOne, r, t, g, Key.P.data());
    if (!split || IsSmall(Key.P.data(), 1) || Equals(Key.P.data(), N.data()))
        return false;
    BigDivMod(Key.Q.data(), rest, N.data(), kDigits, Key.P.data(), kDigits);
    if (!BigIsZero(rest, kDigits))
        return false;
    if (BigCmp(Key.P.data(), Key.Q.data(), kDigits) < 0)
        std::swap(Key.P, Key.Q);

    BigSub(pMinusOne, Key.P.data(), one, kDigits);
    BigMod(Key.DP.data(), D.data(), kDigits, pMinusOne, kDigits);
    BigSub(pMinusOne, Key.Q.data(), one, kDigits);
    BigMod(Key.DQ.data(), D.data(), kDigits, pMinusOne, kDigits);
    BigModInv(Key.QInverse.data(), Key.Q.data(), Key.P.data(), kDigits);
    return true;
}
