#pragma once
// The two primes of a modulus, found again from its public and private exponents, and the CRT parts
// other tools keep beside them. The key texts hold only n, e and d.
#include "rsa/BigNumber.h"

struct TCrtKey
{
    TBigNumber P, Q;     // P > Q, as OpenSSL orders them
    TBigNumber DP, DQ;   // D mod (P - 1), D mod (Q - 1)
    TBigNumber QInverse; // Q^-1 mod P
    ~TCrtKey();          // wipes them
};

// Factors N from a multiple of its Carmichael function, D * E - 1 (NIST SP 800-56B, appendix C):
// false when no base splits N, as when E and D are no key pair for N. N, E and D each have
// at most NumberDigits / 2 digits.
[[nodiscard]] bool RecoverCrtKey(const TBigNumber& N, const TBigNumber& E, const TBigNumber& D, TCrtKey& Key);
