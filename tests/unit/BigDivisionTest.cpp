// Long division and the routines built on it (BigDivMod, BigMod, BigModMult, BigGcd, BigModInv),
// against GMP over random operands of random lengths.
#include "tests/unit/BigTestSupport.h"

namespace {

constexpr int kCases = 1500;

enum class TShape { Random, OneDigit, TopDigitAllOnes, DividendBelow };
constexpr TShape kShapes[] = {TShape::Random, TShape::OneDigit, TShape::TopDigitAllOnes, TShape::DividendBelow};

struct TDivision
{
    TDigits Dividend, Divisor;
};

// Dividends of up to two TBigNumbers and non-zero divisors of up to one.
TDivision DrawDivision(TOperands& draw, TShape shape)
{
    const int cn = draw.Between(1, 2 * NumberDigits);
    const int dn = draw.Between(1, NumberDigits);
    const int dd = shape == TShape::OneDigit ? 1 : draw.Between(1, dn);
    TDigits d = draw.Number(dn, dd);
    if (shape == TShape::TopDigitAllOnes)
        d[dd - 1] = 0xFFFFFFFFu; // already normalised
    const int cd = shape == TShape::DividendBelow ? draw.Between(0, std::min(cn, dd - 1)) : draw.Between(0, cn);
    return {draw.Number(cn, cd), d};
}

// BigDivMod into q (cn digits, a copy of c when aliased) and a guarded r of dn digits.
void DivideAndCheck(const TDigits& c, const TDigits& d, TAlias alias)
{
    const int cn = static_cast<int>(c.size()), dn = static_cast<int>(d.size());
    TDigits r(static_cast<std::size_t>(dn + kGuardDigits), kGuard);
    const TDigits q = RunInto(alias, c, c, cn, [&](TDigit* out, const TDigit* x, const TDigit*) {
        BigDivMod(out, r.data(), x, cn, d.data(), dn);
    });
    EXPECT_EQ(ToMpz(q), ToMpz(c) / ToMpz(d)) << "cn " << cn << " dn " << dn;
    EXPECT_EQ(ToMpz(r.data(), dn), ToMpz(c) % ToMpz(d)) << "cn " << cn << " dn " << dn;
    EXPECT_EQ(TDigits(r.begin() + dn, r.end()), TDigits(kGuardDigits, kGuard));
}

TEST(BigDivMod, MatchesGmpForEveryDivisorShape)
{
    TOperands draw(21);
    for (int k = 0; k < kCases; ++k) {
        const auto [c, d] = DrawDivision(draw, kShapes[k % 4]);
        DivideAndCheck(c, d, k % 2 ? TAlias::First : TAlias::None);
    }
}

TEST(BigDivMod, QuotientEstimatesThatNeedCorrecting)
{
    // Top digits arranged so the first estimate is too large and the divisor must be added back,
    // or the remainder's top digit equals the divisor's.
    const TDivision cases[] = {
        {{0, 0, 0x80000000u, 0x7FFFFFFFu}, {1, 0, 0x80000000u}},
        {{0, 0xFFFFFFFEu, 0x80000000u}, {0xFFFFFFFFu, 0x80000000u}},
        {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu}, {0xFFFFFFFFu, 0x7FFFFFFFu}},
        {{0, 0, 0, 0x00008000u, 0x00007FFFu}, {1, 0, 0x00008000u}},
    };
    for (const auto& [c, d] : cases)
        DivideAndCheck(c, d, TAlias::None);
}

TEST(BigDivMod, ZeroDivisorLeavesBothOutputsUntouched)
{
    const TDigits c{5, 6, 7}, zero(2, 0);
    TDigits q(3, kGuard), r(2, kGuard);
    BigDivMod(q.data(), r.data(), c.data(), 3, zero.data(), 2);
    EXPECT_EQ(q, TDigits(3, kGuard));
    EXPECT_EQ(r, TDigits(2, kGuard));
    BigMod(r.data(), c.data(), 3, zero.data(), 2);
    EXPECT_EQ(r, TDigits(2, kGuard));
    BigModMult(r.data(), c.data(), c.data(), zero.data(), 2);
    EXPECT_EQ(r, TDigits(2, kGuard));
}

TEST(BigMod, MatchesGmp)
{
    TOperands draw(22);
    for (int k = 0; k < kCases; ++k) {
        const auto [b, c] = DrawDivision(draw, kShapes[k % 4]);
        const int bn = static_cast<int>(b.size()), cn = static_cast<int>(c.size());
        const TDigits a = RunInto(TAlias::None, b, c, cn,
                                  [&](TDigit* out, const TDigit* x, const TDigit* y) { BigMod(out, x, bn, y, cn); });
        EXPECT_EQ(ToMpz(a), ToMpz(b) % ToMpz(c));
    }
}

TEST(BigModMult, MatchesGmpWithAliasing)
{
    TOperands draw(23);
    for (int k = 0; k < kCases / 2; ++k) {
        const int n = draw.Between(1, NumberDigits);
        const TDigits b = draw.Number(n), c = draw.Number(n), d = draw.Number(n, draw.Between(1, n));
        for (const TAlias alias : kAliases) {
            const TDigits a = RunInto(alias, b, c, n, [&](TDigit* out, const TDigit* x, const TDigit* y) {
                BigModMult(out, x, y, d.data(), n);
            });
            EXPECT_EQ(ToMpz(a), ToMpz(b) * ToMpz(c) % ToMpz(d));
        }
    }
}

TEST(BigGcd, MatchesGmpWithCommonFactorsAndZeros)
{
    TOperands draw(24);
    for (int k = 0; k < kCases / 3; ++k) {
        const int n = draw.Between(2, NumberDigits);
        const int factorDigits = draw.Between(1, n / 2);
        // A common factor times cofactors short enough that both products fit in n digits.
        const mpz_class g = ToMpz(draw.Number(factorDigits, factorDigits));
        const mpz_class b = g * ToMpz(draw.Number(n - factorDigits)), c = g * ToMpz(draw.Number(n - factorDigits));
        const TDigits bd = ToDigits(k % 5 == 0 ? mpz_class(0) : b, n), cd = ToDigits(c, n);
        const TDigits a = RunInto(TAlias::None, bd, cd, n,
                                  [&](TDigit* out, const TDigit* x, const TDigit* y) { BigGcd(out, x, y, n); });
        EXPECT_EQ(ToMpz(a), gcd(ToMpz(bd), ToMpz(cd)));
    }
}

// Inverses of coprime pairs, with b both below and above c.
TEST(BigModInv, MatchesGmpForCoprimePairs)
{
    TOperands draw(25);
    for (int k = 0; k < 200; ++k) {
        const int n = draw.Between(1, NumberDigits);
        const TDigits b = draw.Number(n), c = draw.Number(n, draw.Between(1, n));
        mpz_class expected;
        if (ToMpz(c) < 2 || mpz_invert(expected.get_mpz_t(), ToMpz(b).get_mpz_t(), ToMpz(c).get_mpz_t()) == 0)
            continue; // not coprime: no inverse to compare with
        const TDigits a = RunInto(TAlias::None, b, c, n,
                                  [&](TDigit* out, const TDigit* x, const TDigit* y) { BigModInv(out, x, y, n); });
        EXPECT_EQ(ToMpz(a), expected) << "n " << n;
    }
}

TEST(BigModInv, PublicExponentModuloAnEvenNumber)
{
    TOperands draw(26);
    for (int k = 0; k < 20; ++k) {
        const TDigits b = ToDigits(50001, NumberDigits);
        TDigits c = draw.Number(NumberDigits, draw.Between(2, 64));
        c[0] &= ~1u;
        mpz_class expected;
        if (mpz_invert(expected.get_mpz_t(), ToMpz(b).get_mpz_t(), ToMpz(c).get_mpz_t()) == 0)
            continue;
        TDigits a(NumberDigits);
        BigModInv(a.data(), b.data(), c.data(), NumberDigits);
        EXPECT_EQ(ToMpz(a), expected);
        EXPECT_EQ(ToMpz(a) * 50001 % ToMpz(c), 1);
    }
}

} // namespace
