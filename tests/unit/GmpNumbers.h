#pragma once
// Test support for the multi-precision routines: digit arrays to and from GMP numbers, which serve
// as the independent oracle, and random operands rich in the digits that provoke carries.
#include "rsa/BigNumber.h"

#include <gmpxx.h>
#include <random>
#include <vector>

using TDigits = std::vector<TDigit>;

inline mpz_class ToMpz(const TDigit* a, int n)
{
    mpz_class z;
    mpz_import(z.get_mpz_t(), static_cast<std::size_t>(n), -1, sizeof(TDigit), 0, 0, a);
    return z;
}

inline mpz_class ToMpz(const TDigits& a)
{
    return ToMpz(a.data(), static_cast<int>(a.size()));
}

// The low n digits of z (z >= 0).
inline TDigits ToDigits(const mpz_class& z, int n)
{
    mpz_class low;
    mpz_fdiv_r_2exp(low.get_mpz_t(), z.get_mpz_t(), 32 * static_cast<mp_bitcnt_t>(n));
    TDigits digits(static_cast<std::size_t>(n) + 1, 0); // room for mpz_export's count of a zero
    mpz_export(digits.data(), nullptr, -1, sizeof(TDigit), 0, 0, low.get_mpz_t());
    digits.resize(static_cast<std::size_t>(n));
    return digits;
}

inline mpz_class PowerOfTwo(unsigned long bits)
{
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 2, bits);
    return z;
}

class TOperands
{
public:
    explicit TOperands(unsigned seed) : m_engine(seed) {}

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }

    // n digits of which the low `significant` are drawn (the top one of them never zero) and the
    // rest are zero.
    TDigits Number(int n, int significant)
    {
        TDigits a(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < significant; ++i)
            a[i] = Digit();
        if (significant > 0 && a[significant - 1] == 0)
            a[significant - 1] = 1;
        return a;
    }

    // n digits with a random count of significant ones.
    TDigits Number(int n) { return Number(n, Between(0, n)); }

    TDigit Digit()
    {
        // Runs of 0, all ones and lone top or bottom bits are where carries and borrows go wrong.
        switch (m_engine() % 8) {
        case 0: return 0;
        case 1: return 0xFFFFFFFFu;
        case 2: return 0x80000000u;
        case 3: return 1;
        default: return static_cast<TDigit>(m_engine());
        }
    }

private:
    std::mt19937 m_engine;
};
