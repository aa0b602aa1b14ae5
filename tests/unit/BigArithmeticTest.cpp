// The multi-precision routines without division: digit routines, addition, subtraction, product,
// shifts and comparison, against GMP over random operands of random lengths.
#include "tests/unit/BigTestSupport.h"

namespace {

// This is the number of random operand sets drawn per test.
constexpr int kCases = 2000;

TEST(BigDigit, SignificantBits)
{
    // A zero digit has no significant bits. The count is otherwise the position of the highest set
    // bit plus one.
    const std::pair<TDigit, int> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {0xFFFF, 16}, {0x10000, 17}, {0x80000000u, 32}, {0xFFFFFFFFu, 32}};
    for (const auto& [digit, bits] : cases)
        EXPECT_EQ(DigitBits(digit), bits) << digit;
}

TEST(BigDigit, MultAndDivAreExact)
{
    TOperands draw(11);
    for (int k = 0; k < kCases; ++k) {
        // The divisor is forced to be non-zero.
        const TDigit c = std::max<TDigit>(draw.Digit(), 1);
        // With the high digit below c, the dividend is below c * 2^32, so the quotient fits in one
        // digit. Odd cases use c - 1, the largest high digit allowed.
        const TDigit b[2] = {draw.Digit(), k % 2 ? c - 1 : draw.Digit() % c}; // high digit below c
        const std::uint64_t dividend = (std::uint64_t{b[1]} << 32) | b[0];
        const std::uint64_t q = DigitDiv(b, c);
        // q is the floor quotient exactly when the remainder, dividend - q * c, lies in [0, c).
        EXPECT_TRUE(q * c <= dividend && dividend - q * c < c) << dividend << " / " << c;

        TDigit product[2];
        // The full product of two digits takes two digits, low digit first.
        DigitMult(product, b[0], c);
        EXPECT_EQ(ToMpz(product, 2), mpz_class(b[0]) * c);
    }
}

TEST(BigDigit, AddAndSubDigitMultCarryTheTopDigit)
{
    TOperands draw(12);
    for (int k = 0; k < kCases; ++k) {
        const int n = draw.Between(1, NumberDigits);
        const TDigits b = draw.Number(n), d = draw.Number(n);
        const TDigit c = draw.Digit();
        // M = 2^(32n) is the weight of the digit returned from the top. For example, with n = 1, b
        // = 0xFFFFFFFF, c = 2 and d = 1, the sum digit is 1 and the carry is 1.
        const mpz_class M = PowerOfTwo(32 * n), product = mpz_class(c) * ToMpz(d);
        // Only the first input is replaced by the output here.
        for (const TAlias alias : {TAlias::None, TAlias::First}) {
            TDigit carry = 0, borrow = 0;
            const TDigits sum = RunInto(alias, b, d, n, [&](TDigit* a, const TDigit* x, const TDigit* y) {
                carry = AddDigitMult(a, x, c, y, n);
            });
            const TDigits difference = RunInto(alias, b, d, n, [&](TDigit* a, const TDigit* x, const TDigit* y) {
                borrow = SubDigitMult(a, x, c, y, n);
            });
            // With alias None the output would still hold kGuard, so the equations below would
            // fail for c == 0.
            if (c == 0)
                continue; // writes nothing: checked below
            EXPECT_EQ(ToMpz(sum) + carry * M, ToMpz(b) + product);
            EXPECT_EQ(ToMpz(difference) - borrow * M, ToMpz(b) - product);
        }
    }
}

TEST(BigDigit, MultiplierZeroWritesNothing)
{
    const TDigits b{7, 8, 9}, d{1, 2, 3};
    // Guard-filled output shows any write at all.
    TDigits a(3, kGuard);
    EXPECT_EQ(AddDigitMult(a.data(), b.data(), 0, d.data(), 3), 0u);
    EXPECT_EQ(SubDigitMult(a.data(), b.data(), 0, d.data(), 3), 0u);
    EXPECT_EQ(a, TDigits(3, kGuard));
}

TEST(BigAddSub, MatchGmpWithCarriesAndAliasing)
{
    TOperands draw(13);
    for (int k = 0; k < kCases; ++k) {
        const int n = draw.Between(1, NumberDigits);
        const TDigits b = draw.Number(n), c = draw.Number(n);
        const mpz_class M = PowerOfTwo(32 * n);
        for (const TAlias alias : kAliases) {
            TDigit carry = 9, borrow = 9;
            const TDigits sum = RunInto(
                alias, b, c, n, [&](TDigit* a, const TDigit* x, const TDigit* y) { carry = BigAdd(a, x, y, n); });
            const TDigits difference = RunInto(
                alias, b, c, n, [&](TDigit* a, const TDigit* x, const TDigit* y) { borrow = BigSub(a, x, y, n); });
            // Adding the carry's weight back restores b + c. A borrow of 1, when b < c, stands for
            // the 2^(32n) that the difference wrapped around.
            EXPECT_EQ(ToMpz(sum) + carry * M, ToMpz(b) + ToMpz(c));
            EXPECT_EQ(ToMpz(difference) - borrow * M, ToMpz(b) - ToMpz(c));
        }
    }
}

TEST(BigAddSub, WrapAroundAtTheTopDigit)
{
    // All-ones plus one wraps to zero with carry 1, and zero minus one wraps back with borrow 1.
    const TDigits ones(5, 0xFFFFFFFFu), one{1, 0, 0, 0, 0}, zero(5, 0);
    TDigits a(5);
    EXPECT_EQ(BigAdd(a.data(), ones.data(), one.data(), 5), 1u);
    EXPECT_EQ(a, zero);
    EXPECT_EQ(BigSub(a.data(), zero.data(), one.data(), 5), 1u);
    EXPECT_EQ(a, ones);
}

TEST(BigMult, MatchesGmpIncludingSquaresAndAliasing)
{
    TOperands draw(14);
    // Half the cases are used because each case runs two products under all three aliasings.
    for (int k = 0; k < kCases / 2; ++k) {
        const int n = draw.Between(1, NumberDigits);
        const TDigits b = draw.Number(n), c = draw.Number(n);
        for (const TAlias alias : kAliases) {
            const TDigits product =
                RunInto(alias, b, c, 2 * n, [&](TDigit* a, const TDigit* x, const TDigit* y) { BigMult(a, x, y, n); });
            EXPECT_EQ(ToMpz(product), ToMpz(b) * ToMpz(c)) << "n " << n;
            // The same array as both factors, as squarings pass it.
            const TDigits square =
                RunInto(alias, b, b, 2 * n, [&](TDigit* a, const TDigit* x, const TDigit*) { BigMult(a, x, x, n); });
            EXPECT_EQ(ToMpz(square), ToMpz(b) * ToMpz(b)) << "n " << n;
        }
    }
}

TEST(BigShift, MatchesGmpAndReturnsTheBitsShiftedOut)
{
    TOperands draw(15);
    for (int k = 0; k < kCases; ++k) {
        const int n = draw.Between(1, NumberDigits);
        // Only counts 0 to 31 are drawn; other counts are tested separately.
        const int shift = draw.Between(0, 31);
        const TDigits b = draw.Number(n);
        const mpz_class B = ToMpz(b);
        for (const TAlias alias : {TAlias::None, TAlias::First}) {
            TDigit out = 0;
            const TDigits left = RunInto(
                alias, b, b, n, [&](TDigit* a, const TDigit* x, const TDigit*) { out = BigShiftLeft(a, x, shift, n); });
            // The bits pushed past the top digit come back in out. For example, with n = 1, b =
            // 0x80000001 and shift 1, the digit becomes 2 and out is 1.
            EXPECT_EQ(ToMpz(left) + out * PowerOfTwo(32 * n), B << shift);
            // For example, with n = 1, b = 3 and shift 1, right is 1 and out is 0x80000000. (1 <<
            // 32) + 0x80000000 equals (3 << 32) >> 1.
            const TDigits right = RunInto(alias, b, b, n, [&](TDigit* a, const TDigit* x, const TDigit*) {
                out = BigShiftRight(a, x, shift, n);
            });
            // Shifting b * 2^32 right keeps the bits shifted out as the high bits of one more digit.
            EXPECT_EQ((ToMpz(right) << 32) + out, (B << 32) >> shift);
        }
    }
}

TEST(BigShift, CountsOutsideZeroToThirtyOneDoNothing)
{
    const TDigits b{0x12345678u, 0x9ABCDEF0u};
    // Counts of 32 and above, and negative counts, return 0 and leave the guarded output as it
    // was.
    for (const int shift : {32, 33, 64, -1}) {
        TDigits a(2, kGuard);
        EXPECT_EQ(BigShiftLeft(a.data(), b.data(), shift, 2), 0u) << shift;
        EXPECT_EQ(BigShiftRight(a.data(), b.data(), shift, 2), 0u) << shift;
        EXPECT_EQ(a, TDigits(2, kGuard)) << shift;
    }
}

TEST(BigCompare, CmpIsZeroAndDigitCountMatchGmp)
{
    TOperands draw(16);
    for (int k = 0; k < kCases; ++k) {
        const int n = draw.Between(1, NumberDigits);
        const TDigits b = draw.Number(n);
        TDigits c = b;
        // When k % 3 == 1, only the lowest digit is redrawn, so every higher digit ties. When k %
        // 3 == 2, any digit may change.
        if (k % 3 != 0) // otherwise equal
            c[static_cast<std::size_t>(draw.Between(0, k % 3 == 1 ? 0 : n - 1))] = draw.Digit();
        const mpz_class B = ToMpz(b), C = ToMpz(c);
        // (B > C) - (B < C) gives the expected sign: -1, 0 or 1.
        EXPECT_EQ(BigCmp(b.data(), c.data(), n), (B > C) - (B < C));
        EXPECT_EQ(BigIsZero(b.data(), n), B == 0);
        const int bits = B == 0 ? 0 : static_cast<int>(mpz_sizeinbase(B.get_mpz_t(), 2));
        // The significant digit count is the bit count rounded up to whole digits, such as 33 bits
        // giving 2. Zero has 0 digits.
        EXPECT_EQ(BigDigitCount(b.data(), n), (bits + 31) / 32);
    }
    // Leading zero digits are not counted.
    const TDigits one{1, 0, 0};
    EXPECT_EQ(BigDigitCount(one.data(), 3), 1);
}

} // namespace
