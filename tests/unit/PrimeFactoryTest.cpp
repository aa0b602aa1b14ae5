// The prime search and its tests against GMP: the small-prime table, windows and starts that
// matter, random starts of key sizes, pseudoprimes, and the exact use of the shared generator.
#include "rsa/PrimeFactory.h"

#include "common/Random.h"
#include "tests/unit/GmpNumbers.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TBigNumber ToNumber(const mpz_class& z)
{
    TBigNumber number{};
    const TDigits digits = ToDigits(z, NumberDigits);
    std::copy(digits.begin(), digits.end(), number.begin());
    return number;
}

mpz_class FromNumber(const TBigNumber& number)
{
    return ToMpz(number.data(), NumberDigits);
}

std::vector<unsigned long> GmpSmallPrimes()
{
    std::vector<unsigned long> primes;
    for (mpz_class p = 2; p < 6000; mpz_nextprime(p.get_mpz_t(), p.get_mpz_t()))
        primes.push_back(p.get_ui());
    return primes;
}

// The seed after `draws` further steps of the shared generator, stepped here independently.
std::uint32_t SeedAfter(std::uint32_t seed, int draws)
{
    for (int i = 0; i < draws; ++i)
        seed = seed * 0x08088405u + 1;
    return seed;
}

// The Miller-Rabin rounds written out plainly with GMP, the base shifted down one bit at a time:
// how many rounds run from this seed, and whether all of them pass.
std::pair<int, bool> PlainMillerRabin(const mpz_class& n, std::uint32_t seed)
{
    const mpz_class n1 = n - 1;
    mpz_class d = n1;
    int s = 0;
    for (; mpz_even_p(d.get_mpz_t()); ++s)
        d >>= 1;
    for (int round = 1; round <= 10; ++round) {
        mpz_class base = 0;
        for (int i = 0; i < NumberDigits; ++i) {
            seed = seed * 0x08088405u + 1;
            base += mpz_class(static_cast<unsigned long>((std::uint64_t{seed} * 4294967295u) >> 32)) << (32 * i);
        }
        while (base > n)
            base >>= 1;
        ++base;
        mpz_class y;
        mpz_powm(y.get_mpz_t(), base.get_mpz_t(), d.get_mpz_t(), n.get_mpz_t());
        bool passes = base == n || y == 1 || y == n1;
        for (int j = 1; j < s && !passes && y != 1; ++j) {
            y = y * y % n;
            passes = y == n1;
        }
        if (!passes)
            return {round, false};
    }
    return {10, true};
}

class PrimeFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { RandSeed = 20240601; }

    TBigNumber Find(const mpz_class& start)
    {
        TBigNumber prime{};
        m_factory.FindPrime(ToNumber(start), prime);
        return prime;
    }

    TPrimeFactory m_factory;
};

TEST_F(PrimeFactoryTest, SmallPrimesAreEveryPrimeBelow6000)
{
    const std::vector<unsigned long> expected = GmpSmallPrimes();
    ASSERT_EQ(m_factory.SmallPrimeCount(), 783);
    ASSERT_EQ(expected.size(), 783u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), m_factory.SmallPrimes().begin()));
    EXPECT_EQ(m_factory.SmallPrimes().front(), 2u);
    EXPECT_EQ(m_factory.SmallPrimes()[782], 5987u);
}

TEST_F(PrimeFactoryTest, FindPrimeFromStartsThatMatter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"3", "6007"},    // the small primes divide themselves and are sieved out
        {"0", "6007"},    // 1 survives the sieve but is not prime
        {"4008", "6007"}, // offset 1999, the last of the first window
        {"4007", "6007"}, // offset 0 of the second window, exactly 2000 above the first
        {"170141183460469231731687303715884105727", "170141183460469231731687303715884105727"}, // 2^127 - 1
        {"340282366920938463463374607431768211456", "340282366920938463463374607431768211507"}, // 2^128, even
    };
    for (const auto& [start, prime] : cases)
        EXPECT_EQ(FromNumber(Find(mpz_class(start))), mpz_class(prime)) << "from " << start;
}

TEST_F(PrimeFactoryTest, StartAndPrimeMayBeOneNumber)
{
    TBigNumber number = ToNumber(mpz_class("340282366920938463463374607431768211456"));
    m_factory.FindPrime(number, number);
    EXPECT_EQ(FromNumber(number), mpz_class("340282366920938463463374607431768211507"));
}

TEST_F(PrimeFactoryTest, FindPrimeFromRandomStartsOfKeySizes)
{
    const std::vector<unsigned long> small = GmpSmallPrimes();
    gmp_randclass random(gmp_randinit_mt);
    random.seed(7);
    for (const auto& [bits, starts] : {std::pair{256, 4}, {512, 2}, {1024, 2}}) {
        for (int k = 0; k < starts; ++k) {
            const mpz_class start = random.get_z_bits(bits) | PowerOfTwo(bits - 1);
            mpz_class expected = start;
            while (std::any_of(small.begin(), small.end(),
                               [&](unsigned long p) { return mpz_divisible_ui_p(expected.get_mpz_t(), p) != 0; }) ||
                   mpz_probab_prime_p(expected.get_mpz_t(), 30) == 0)
                ++expected;
            EXPECT_EQ(FromNumber(Find(start)), expected) << bits << " bits from " << start.get_str(16);
        }
    }
}

// With no time budget the progress call comes before every candidate the sieve lets through, and
// the search finds the same prime with the same draws as without it.
TEST_F(PrimeFactoryTest, ProgressCallbackRunsBetweenCandidatesWithoutChangingTheSearch)
{
    const std::vector<unsigned long> small = GmpSmallPrimes();
    const mpz_class start = PowerOfTwo(255) + 1;
    const TBigNumber plain = Find(start);
    const std::uint32_t seedAfterPlain = RandSeed;

    int calls = 0;
    const TPrimeFactory watched(TProgressCallback([&] { ++calls; }, std::chrono::steady_clock::duration::zero()));
    RandSeed = 20240601;
    TBigNumber prime{};
    watched.FindPrime(ToNumber(start), prime);
    EXPECT_EQ(prime, plain);
    EXPECT_EQ(RandSeed, seedAfterPlain);

    int survivors = 0;
    for (mpz_class n = start; n <= FromNumber(plain); ++n)
        survivors += std::none_of(small.begin(), small.end(),
                                  [&](unsigned long p) { return mpz_divisible_ui_p(n.get_mpz_t(), p) != 0; });
    EXPECT_EQ(calls, survivors);
}

// Odd numbers whose primality GMP decides: primes with many and few factors 2 in N - 1,
// pseudoprimes to the Fermat bases 2 and 3, Carmichael numbers and products of large primes.
const char* const kOddNumbers[] = {
    "6007",
    "65537",
    "7340033",
    "170141183460469231731687303715884105727",
    "57896044618658097711785492504343953926634992332820282019728792003956564819949", // 2^255 - 19
    "341",
    "561",
    "1105",
    "1373653",
    "3215031751",
    "25326001",
    "1427247692705959880439315947500961989719490561", // (2^61 - 1)(2^89 - 1)
    "340282366920938463463374607431768211457",        // 2^128 + 1
};

TEST_F(PrimeFactoryTest, FermatTestUsesBases2And3)
{
    for (const char* text : kOddNumbers) {
        const mpz_class n(text);
        mpz_class power2, power3;
        mpz_powm(power2.get_mpz_t(), mpz_class(2).get_mpz_t(), mpz_class(n - 1).get_mpz_t(), n.get_mpz_t());
        mpz_powm(power3.get_mpz_t(), mpz_class(3).get_mpz_t(), mpz_class(n - 1).get_mpz_t(), n.get_mpz_t());
        EXPECT_EQ(m_factory.FermatTest(ToNumber(n)), power2 == 1 && power3 == 1) << text;
    }
    EXPECT_FALSE(m_factory.FermatTest(ToNumber(341))); // base 2 alone would pass it: 2^340 = 1 (mod 341)
}

TEST_F(PrimeFactoryTest, MillerRabinTestAgreesWithGmp)
{
    for (const char* text : kOddNumbers) {
        const mpz_class n(text);
        EXPECT_EQ(m_factory.MillerRabinTest(ToNumber(n)), mpz_probab_prime_p(n.get_mpz_t(), 30) != 0) << text;
        EXPECT_EQ(m_factory.IsProbablePrime(ToNumber(n)), mpz_probab_prime_p(n.get_mpz_t(), 30) != 0) << text;
    }
}

TEST_F(PrimeFactoryTest, ZeroAndOneAreNotPrime)
{
    for (const int n : {0, 1}) {
        EXPECT_FALSE(m_factory.MillerRabinTest(ToNumber(n))) << n;
        EXPECT_FALSE(m_factory.IsProbablePrime(ToNumber(n))) << n;
    }
}

TEST_F(PrimeFactoryTest, EachMillerRabinRoundDrawsOneNumberPerDigit)
{
    const std::uint32_t seed = RandSeed;
    EXPECT_TRUE(m_factory.MillerRabinTest(ToNumber(mpz_class("170141183460469231731687303715884105727"))));
    EXPECT_EQ(RandSeed, SeedAfter(seed, 10 * NumberDigits));

    // A composite without pseudoprime luck is exposed by its first round.
    EXPECT_FALSE(m_factory.MillerRabinTest(ToNumber(mpz_class("1427247692705959880439315947500961989719490561"))));
    EXPECT_EQ(RandSeed, SeedAfter(seed, 11 * NumberDigits));
}

// Composites with many strong liars: how many rounds run before one exposes them depends on
// every base, so the draws, their order and the shift of the base must all be exact.
TEST_F(PrimeFactoryTest, MillerRabinBasesFollowTheGeneratorExactly)
{
    for (const int n : {703, 1891, 8911, 12403})
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            const auto [rounds, passes] = PlainMillerRabin(n, seed);
            RandSeed = seed;
            EXPECT_EQ(m_factory.MillerRabinTest(ToNumber(n)), passes) << n << " seed " << seed;
            EXPECT_EQ(RandSeed, SeedAfter(seed, rounds * NumberDigits)) << n << " seed " << seed;
        }
}

// The first round's base is the drawn number shifted down to at most N, plus one. For N chosen as
// (draw >> k) + 1 that base is N itself, 0 modulo N, and a prime must not fail on it.
TEST_F(PrimeFactoryTest, BaseEqualToNDoesNotFailAPrime)
{
    std::uint32_t seed = RandSeed;
    TDigits draws(NumberDigits);
    for (TDigit& digit : draws) {
        seed = seed * 0x08088405u + 1;
        digit = static_cast<TDigit>((std::uint64_t{seed} * 4294967295u) >> 32);
    }
    const mpz_class drawn = ToMpz(draws);
    int found = 0;
    for (unsigned long shift = 32 * NumberDigits - 40; found < 3 && shift > 0; --shift) {
        const mpz_class n = (drawn >> shift) + 1;
        if (mpz_probab_prime_p(n.get_mpz_t(), 30) == 0)
            continue;
        ++found;
        RandSeed = 20240601;
        EXPECT_TRUE(m_factory.MillerRabinTest(ToNumber(n))) << n.get_str();
    }
    EXPECT_EQ(found, 3);
}

} // namespace
