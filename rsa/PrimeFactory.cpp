// PrimeFactory.cpp: the small-prime table, the sieved window search and the two probable-prime
// tests.
#include "rsa/PrimeFactory.h"

#include "common/Random.h"
#include "rsa/BigScratch.h"

#include <utility>

namespace {

constexpr int kDigits = NumberDigits;
constexpr std::uint32_t kSieveLimit = 6000;
constexpr int kWindow = 2000;
constexpr int kRounds = 10;

using TWorkNumber = TScratch<kDigits>;

void SetDigit(TDigit* a, TDigit value)
{
    BigAssignZero(a, kDigits);
    a[0] = value;
}

int BitLength(const TDigit* a)
{
    const int digits = BigDigitCount(a, kDigits);
    return digits == 0 ? 0 : 32 * (digits - 1) + DigitBits(a[digits - 1]);
}

void ShiftRightBits(TDigit* a, int count)
{
    const int digits = count / 32;
    BigAssign(a, a + digits, kDigits - digits);
    BigAssignZero(a + kDigits - digits, digits);
    BigShiftRight(a, a, count % 32, kDigits);
}

// The number that shifting a right by one bit while it exceeds n ends with, without the thousands
// of single shifts: every shift that leaves a longer than n is taken, then at most one more.
void ShiftDownToAtMost(TDigit* a, const TDigit* n)
{
    const int excess = BitLength(a) - BitLength(n);
    if (excess > 0)
        ShiftRightBits(a, excess);
    if (BigCmp(a, n, kDigits) > 0)
        BigShiftRight(a, a, 1, kDigits);
}

bool IsDigit(const TDigit* a, TDigit value)
{
    return BigDigitCount(a, kDigits) <= 1 && a[0] == value;
}

} // namespace

TPrimeFactory::TPrimeFactory(TProgressCallback OnProgress) : m_onProgress(std::move(OnProgress))
{
    // Sieve of Eratosthenes; a number still marked when it is reached is the next prime.
    std::array<bool, kSieveLimit> marked;
    marked.fill(true);
    for (std::uint32_t i = 2; i < kSieveLimit; ++i) {
        if (!marked[i])
            continue;
        for (std::uint32_t multiple = 2 * i; multiple < kSieveLimit; multiple += i)
            marked[multiple] = false;
        m_smallPrimes[m_smallPrimeCount++] = i;
    }
}

void TPrimeFactory::SmallPrimeResidues(std::uint32_t* Residues, const TDigit* Base) const
{
    const int digits = BigDigitCount(Base, kDigits);
    for (int k = 0; k < m_smallPrimeCount; ++k) {
        const std::uint64_t p = m_smallPrimes[k];
        std::uint64_t residue = 0;
        for (int i = digits - 1; i >= 0; --i)
            residue = (residue << 32 | Base[i]) % p;
        Residues[k] = static_cast<std::uint32_t>(residue);
    }
}

void TPrimeFactory::FindPrime(const TBigNumber& Start, TBigNumber& Prime) const
{
    TWorkNumber base, candidate, one, window;
    BigAssign(base, Start.data(), kDigits);
    SetDigit(one, 1);
    SetDigit(window, kWindow);
    std::array<bool, kWindow> marked;
    // Base mod every small prime, found by division once and then moved along with Base, so that
    // each window costs one addition per small prime. They tell much of Base, so they are wiped.
    TScratch<SmallPrimeRoom, std::uint32_t> residues(m_smallPrimeCount);
    SmallPrimeResidues(residues, base);
    // Reports at once, so even a short search can be cancelled as it begins.
    TProgressClock progressClock(m_onProgress);
    std::uint64_t tested = 0; // candidates past the sieve, the search's only measure of progress
    for (;;) {
        // A small prime divides itself, so windows below 6000 lose the small primes too.
        marked.fill(true);
        for (int k = 0; k < m_smallPrimeCount; ++k) {
            const std::uint32_t p = m_smallPrimes[k];
            for (std::uint32_t i = residues[k] == 0 ? 0 : p - residues[k]; i < kWindow; i += p)
                marked[i] = false;
        }
        BigAssign(candidate, base, kDigits);
        for (int i = 0; i < kWindow; ++i) {
            if (marked[i]) {
                if (IsProbablePrime(candidate.Number())) {
                    Prime = candidate.Number();
                    return;
                }
                progressClock.Tick(++tested);
            }
            BigAdd(candidate, candidate, one, kDigits);
        }
        // A base that runs past the top of the number starts again from 0, as the sum does.
        if (BigAdd(base, base, window, kDigits) != 0) {
            SmallPrimeResidues(residues, base);
            continue;
        }
        for (int k = 0; k < m_smallPrimeCount; ++k)
            residues[k] = (residues[k] + kWindow) % m_smallPrimes[k];
    }
}

bool TPrimeFactory::IsProbablePrime(const TBigNumber& N) const
{
    return FermatTest(N) && MillerRabinTest(N);
}

bool TPrimeFactory::FermatTest(const TBigNumber& N) const
{
    TWorkNumber one, exponent, base, power;
    SetDigit(one, 1);
    BigSub(exponent, N.data(), one, kDigits);
    for (const TDigit b : {2u, 3u}) {
        SetDigit(base, b);
        BigModExp(power, base, exponent, kDigits, N.data(), kDigits);
        if (!IsDigit(power, 1))
            return false;
    }
    return true;
}

bool TPrimeFactory::MillerRabinTest(const TBigNumber& N) const
{
    const TDigit* n = N.data();
    TWorkNumber one, n1, oddPart, base, y;
    SetDigit(one, 1);
    // 0 and 1 are not prime, and N - 1 = 0 has no odd part to split off.
    if (BigCmp(n, one, kDigits) <= 0)
        return false;
    BigSub(n1, n, one, kDigits);
    BigAssign(oddPart, n1, kDigits);
    int s = 0;
    while ((oddPart[0] & 1) == 0) {
        BigShiftRight(oddPart, oddPart, 1, kDigits);
        ++s;
    }

    const auto roundPasses = [&] {
        // A base equal to N is 0 modulo N and tells nothing, like the base N + 1; a prime must
        // not fail on it.
        if (BigCmp(base, n, kDigits) == 0)
            return true;
        BigModExp(y, base, oddPart, kDigits, n, kDigits);
        if (IsDigit(y, 1) || BigCmp(y, n1, kDigits) == 0)
            return true;
        // At most s - 1 squarings; an even N (s = 0) has none and fails here.
        for (int j = 1; j < s; ++j) {
            BigModMult(y, y, y, n, kDigits);
            if (BigCmp(y, n1, kDigits) == 0)
                return true;
            if (IsDigit(y, 1))
                return false;
        }
        return false;
    };

    for (int round = 0; round < kRounds; ++round) {
        // The draws are part of the generator's sequence that key generation continues, so their
        // number and order are fixed: one per digit, from digit 0 up.
        for (int i = 0; i < kDigits; ++i)
            base[i] = Random(4294967295u);
        ShiftDownToAtMost(base, n);
        BigAdd(base, base, one, kDigits);
        if (!roundPasses())
            return false;
    }
    return true;
}
