// Modular exponentiation against GMP's mpz_powm: odd and even moduli, bases not below the modulus,
// exponents 0 and 1, the result written over the base, and full-length operands as RSA uses them;
// moduli of every length around the limb counts whose products are unrolled, and the operands at
// the edges of each.
#include "tests/unit/BigTestSupport.h"

#include <algorithm>

namespace {

mpz_class ExpectedPower(const TDigits& b, const TDigits& c, const TDigits& d)
{
    // A zero exponent gives 1 even modulo 1, where GMP reduces it to 0.
    if (ToMpz(c) == 0)
        return 1;
    mpz_class power;
    mpz_powm(power.get_mpz_t(), ToMpz(b).get_mpz_t(), ToMpz(c).get_mpz_t(), ToMpz(d).get_mpz_t());
    return power;
}

void PowerAndCheck(const TDigits& b, const TDigits& c, const TDigits& d)
{
    const int cn = static_cast<int>(c.size()), dn = static_cast<int>(d.size());
    for (const TAlias alias : {TAlias::None, TAlias::First}) {
        const TDigits a = RunInto(alias, b, b, dn, [&](TDigit* out, const TDigit* x, const TDigit*) {
            BigModExp(out, x, c.data(), cn, d.data(), dn);
        });
        EXPECT_EQ(ToMpz(a), ExpectedPower(b, c, d)) << "cn " << cn << " dn " << dn;
    }
}

TEST(BigModExp, MatchesGmpForOddAndEvenModuli)
{
    TOperands draw(31);
    for (int k = 0; k < 400; ++k) {
        const int dn = draw.Between(1, 24);
        const TDigits b = draw.Number(dn), c = draw.Number(draw.Between(1, dn));
        TDigits d = draw.Number(dn, draw.Between(1, dn));
        if (k % 4 == 1) // just below a power of 2^32, where reductions most often carry out of the top digit
            std::fill(d.begin() + 1, d.end(), 0xFFFFFFFFu);
        d[0] = k % 2 ? d[0] | 1 : d[0] & ~1u;
        if (ToMpz(d) == 0)
            d[0] = 2;
        PowerAndCheck(b, c, d);
    }
}

TEST(BigModExp, FullLengthOperandsOfKeySizes)
{
    TOperands draw(32);
    for (const int modulusDigits : {16, 32, 64, 64, NumberDigits}) {
        TDigits d = draw.Number(NumberDigits, modulusDigits);
        d[modulusDigits - 1] |= 0x80000000u;
        d[0] |= 1;
        const TDigits b = draw.Number(NumberDigits, modulusDigits), c = draw.Number(NumberDigits, modulusDigits);
        PowerAndCheck(b, c, d);
    }
}

// Moduli of the keys (16, 32, 64 digits) and of their primes (8, 16, 32), with full-length bases and
// exponents as decryption and the prime tests use them.
TEST(BigModExp, RandomOperandsOfKeyAndPrimeSizes)
{
    TOperands draw(35);
    for (const int modulusDigits : {8, 16, 32, 64})
        for (int k = 0; k < 4; ++k) {
            TDigits d = draw.Number(NumberDigits, modulusDigits);
            d[0] |= 1;
            const TDigits b = draw.Number(NumberDigits, modulusDigits + k % 2); // above d half the time
            const TDigits c = draw.Number(NumberDigits, modulusDigits);
            PowerAndCheck(b, c, d);
        }
}

// Products are unrolled for moduli of 4, 8, 16 and 32 limbs of 64 bits; these lengths in 32-bit
// digits lie on both sides of each, and the odd ones leave the top limb half empty.
constexpr int kModulusDigits[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, MaxDigits};

TEST(BigModExp, MatchesGmpAtEveryModulusLength)
{
    TOperands draw(33);
    for (const int m : kModulusDigits)
        for (int k = 0; k < 4; ++k) {
            // Output and modulus longer than the modulus's digits, and exponents whose length
            // differs from both; even moduli take the path without Montgomery form.
            const int dn = std::min(MaxDigits, m + draw.Between(0, 2));
            TDigits d = draw.Number(dn, m);
            d[0] = k % 2 ? d[0] | 1 : d[0] & ~1u;
            if (ToMpz(d) == 0)
                d[0] = 2;
            const TDigits b = draw.Number(dn);
            const TDigits c = draw.Number(draw.Between(1, std::min(m + 2, 12)));
            PowerAndCheck(b, c, d);
        }
}

TEST(BigModExp, EdgeBasesAndExponentsAtKeyAndPrimeLengths)
{
    TOperands draw(34);
    for (const int m : {1, 8, 16, 32, 64})
        for (const TDigit top : {TDigit{0}, TDigit{1}, TDigit{0xFFFFFFFFu}}) { // 0: the drawn digit
            const int dn = m == 64 ? NumberDigits : m + 1;                     // room for 2d + 3
            TDigits d = draw.Number(dn, m);
            if (top != 0)
                d[m - 1] = top; // one digit with top 1 makes d = 1
            d[0] |= 1;
            const mpz_class modulus = ToMpz(d);
            const TDigits allOnes(static_cast<std::size_t>(m), 0xFFFFFFFFu);
            const TDigits leadingZeros = draw.Number(m + 3, m); // three zero digits above the exponent
            const TDigits exponents[] = {{0}, {1}, {2}, allOnes, leadingZeros};
            for (const mpz_class& base : {mpz_class(0), mpz_class(1), mpz_class(modulus - 1), modulus,
                                          mpz_class(modulus + 1), mpz_class(2 * modulus + 3)})
                for (const TDigits& c : exponents)
                    PowerAndCheck(ToDigits(base, dn), c, d);
        }
}

TEST(BigModExp, SmallExponentsAndModuli)
{
    struct TCase
    {
        TDigits Base, Exponent, Modulus, Power;
    };
    const TCase cases[] = {
        {{5, 0}, {0}, {7, 0}, {1, 0}},                               // exponent 0
        {{100, 0}, {1}, {7, 0}, {2, 0}},                             // exponent 1, base above the modulus
        {{0xFFFFFFFFu, 0xFFFFFFFFu}, {1}, {10, 0}, {5, 0}},          // 2^64 - 1 = 5 (mod 10)
        {{3, 0}, {0}, {1, 0}, {1, 0}},                               // exponent 0 modulo 1
        {{3, 0}, {2}, {1, 0}, {0, 0}},                               // anything else modulo 1
        {{3, 0}, {4}, {0, 0}, {1, 0}},                               // a zero modulus reduces nothing
        {{2, 0}, {64}, {0, 1}, {0, 0}},                              // 2^64 mod 2^32
        {{0xFFFFFFFEu, 0}, {3}, {0xFFFFFFFFu, 0}, {0xFFFFFFFEu, 0}}, // (-1)^3
        {{3, 0}, {2}, {9, 0}, {0, 0}},                               // a power that is a multiple of d
        {{0, 3}, {5}, {0, 0x1B}, {0, 0}},                            // (3 * 2^32)^5 = 0 (mod 27 * 2^32)
        {{15, 0}, {7}, {3375, 0}, {0, 0}},                           // 15^7 = 0 (mod 15^3)
    };
    for (const auto& [b, c, d, power] : cases) {
        TDigits a(2, kGuard);
        BigModExp(a.data(), b.data(), c.data(), static_cast<int>(c.size()), d.data(), 2);
        EXPECT_EQ(a, power) << "base " << b[0] << " exponent " << c[0] << " modulus " << d[0];
    }
}

} // namespace
