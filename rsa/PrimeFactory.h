#pragma once
// The search for large probable primes: windows of consecutive numbers sieved by every prime below
// 6000, then a two-base Fermat test and ten Miller-Rabin rounds whose bases come from the shared
// generator. All arithmetic runs over the full NumberDigits digits.
#include "common/Progress.h"
#include "rsa/BigNumber.h"

#include <array>
#include <cstdint>

class TPrimeFactory
{
public:
    // OnProgress, when given, is called as FindPrime begins and then between candidates on its
    // interval, with the candidates tested, so a job can show progress and be cancelled. It changes neither the result
    // nor the draws.
    explicit TPrimeFactory(TProgressCallback OnProgress = {});

    // Prime := the first number at or above Start with no prime factor below 6000 that passes
    // IsProbablePrime. There is no limit on the search. Start may be Prime.
    void FindPrime(const TBigNumber& Start, TBigNumber& Prime) const;
    bool IsProbablePrime(const TBigNumber& N) const;
    // Bases 2 and 3.
    bool FermatTest(const TBigNumber& N) const;
    // Ten rounds; each draws exactly NumberDigits numbers from Random for its base.
    bool MillerRabinTest(const TBigNumber& N) const;

    static constexpr int SmallPrimeRoom = 801;
    // Every prime below 6000 in ascending order, in the first SmallPrimeCount entries.
    const std::array<std::uint32_t, SmallPrimeRoom>& SmallPrimes() const { return m_smallPrimes; }
    int SmallPrimeCount() const { return m_smallPrimeCount; }

private:
    // Residues[k] := Base mod the k-th small prime.
    void SmallPrimeResidues(std::uint32_t* Residues, const TDigit* Base) const;

    std::array<std::uint32_t, SmallPrimeRoom> m_smallPrimes{};
    int m_smallPrimeCount = 0;
    TProgressCallback m_onProgress;
};
