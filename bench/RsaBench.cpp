// The multi-precision routines against GMP as a speed anchor: modular exponentiation with
// full-size exponents at the three key sizes, with operands passed at the full TBigNumber length as
// the RSA code passes them; and the prime search for key-size primes from several fixed starts,
// one row per start, so a lucky start cannot hide in an average.
#include "common/Random.h"
#include "rsa/BigNumber.h"
#include "rsa/PrimeFactory.h"

#include <benchmark/benchmark.h>
#include <gmpxx.h>

namespace {

constexpr std::uint32_t kSeed = 20240601;
constexpr int kStarts = 8;

// A number of `bits` bits (a multiple of 32) from the shared generator, top bit and bit 0 set,
// as key generation makes its start values.
TBigNumber Draw(int bits)
{
    TBigNumber number{};
    for (int i = 0; i < bits / 32; ++i)
        number[i] = Random(4294967295u);
    number[bits / 32 - 1] |= 0x80000000u;
    number[0] |= 1;
    return number;
}

mpz_class ToMpz(const TBigNumber& number)
{
    mpz_class z;
    mpz_import(z.get_mpz_t(), number.size(), -1, sizeof(TDigit), 0, 0, number.data());
    return z;
}

struct TPowerOperands
{
    TBigNumber Base, Exponent, Modulus;
};

TPowerOperands PowerOperands(int bits)
{
    RandSeed = kSeed;
    TPowerOperands operands{Draw(bits), Draw(bits), Draw(bits)};
    return operands;
}

void BM_ModExp(benchmark::State& state)
{
    const TPowerOperands o = PowerOperands(static_cast<int>(state.range(0)));
    TBigNumber power{};
    for (auto _ : state) {
        BigModExp(power.data(), o.Base.data(), o.Exponent.data(), NumberDigits, o.Modulus.data(), NumberDigits);
        benchmark::DoNotOptimize(power.data());
    }
}

void BM_ModExpGmp(benchmark::State& state)
{
    const TPowerOperands o = PowerOperands(static_cast<int>(state.range(0)));
    const mpz_class base = ToMpz(o.Base), exponent = ToMpz(o.Exponent), modulus = ToMpz(o.Modulus);
    mpz_class power;
    for (auto _ : state) {
        mpz_powm(power.get_mpz_t(), base.get_mpz_t(), exponent.get_mpz_t(), modulus.get_mpz_t());
        benchmark::DoNotOptimize(power.get_mpz_t());
    }
}

// Start number `index` of `bits` bits; every run finds the same prime from it.
void BM_FindPrime(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    RandSeed = kSeed;
    TBigNumber start{};
    for (int i = 0; i <= state.range(1); ++i)
        start = Draw(bits);
    const TPrimeFactory factory;
    TBigNumber prime{};
    for (auto _ : state) {
        RandSeed = kSeed;
        factory.FindPrime(start, prime);
        benchmark::DoNotOptimize(prime.data());
    }
}

} // namespace

BENCHMARK(BM_ModExp)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModExpGmp)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPrime)
    ->ArgsProduct({{256, 512, 1024}, benchmark::CreateDenseRange(0, kStarts - 1, 1)})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
