// TRSA end to end: key generation at the three sizes as the median of eleven runs, each from its
// own fixed time of day and seeds, so a lucky prime gap cannot pass for speed and every run of
// the program measures the same searches; and the encryption and decryption of 64 KiB of text.
// bench/rsa_compare.sh times `openssl genrsa` of the same sizes beside it.
#include "common/Random.h"
#include "rsa/RSA.h"

#include <benchmark/benchmark.h>
#include <map>
#include <random>

namespace {

constexpr int kGenerations = 11;
constexpr std::size_t kTextBytes = 64 * 1024;

std::uint32_t g_timeOfDay = 0;

TBigNumber Seed(std::mt19937& Engine)
{
    TBigNumber seed{};
    for (TDigit& word : seed)
        word = static_cast<TDigit>(Engine());
    return seed;
}

TKeyBits Bits(const benchmark::State& State)
{
    return State.range(0) == 2048 ? kb2048 : State.range(0) == 1024 ? kb1024 : kb0512;
}

// Run k (counted per key size) reads time of day k and seeds drawn from k.
void BM_GenerateKeys(benchmark::State& State)
{
    static std::map<std::int64_t, int> runs;
    const int run = runs[State.range(0)]++;
    g_timeOfDay = static_cast<std::uint32_t>(run);
    SetTimeOfDayClock([] { return g_timeOfDay; });
    std::mt19937 engine(static_cast<std::uint32_t>(run));
    const TBigNumber seed1 = Seed(engine), seed2 = Seed(engine);
    for (auto _ : State) {
        TRSA rsa;
        rsa.SetKeyBits(Bits(State));
        rsa.GenerateKeys(seed1, seed2);
        benchmark::DoNotOptimize(rsa.PublicKey().data());
    }
    SetTimeOfDayClock(nullptr);
}

// A component holding a pair generated from time of day 0 and the first seeds.
void LoadKeys(TRSA& Rsa, TKeyBits KeyBits)
{
    g_timeOfDay = 0;
    SetTimeOfDayClock([] { return g_timeOfDay; });
    std::mt19937 engine(0);
    Rsa.SetKeyBits(KeyBits);
    Rsa.GenerateKeys(Seed(engine), Seed(engine));
    SetTimeOfDayClock(nullptr);
}

std::string Text()
{
    std::string text(kTextBytes, '\0');
    std::mt19937 engine(1);
    for (char& byte : text)
        byte = static_cast<char>(engine());
    return text;
}

void BM_EncryptText(benchmark::State& State)
{
    TRSA rsa;
    LoadKeys(rsa, Bits(State));
    const std::string plain = Text();
    std::string cipher;
    for (auto _ : State) {
        rsa.EncryptText(plain, cipher);
        benchmark::DoNotOptimize(cipher.data());
    }
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * kTextBytes));
}

void BM_DecryptText(benchmark::State& State)
{
    TRSA rsa;
    LoadKeys(rsa, Bits(State));
    std::string cipher, plain;
    rsa.EncryptText(Text(), cipher);
    for (auto _ : State) {
        rsa.DecryptText(cipher, plain);
        benchmark::DoNotOptimize(plain.data());
    }
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * kTextBytes));
}

void KeySizes(benchmark::internal::Benchmark* Bench)
{
    Bench->ArgName("bits")->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_GenerateKeys)->Apply(KeySizes)->Iterations(1)->Repetitions(kGenerations)->ReportAggregatesOnly(true);
BENCHMARK(BM_EncryptText)->Apply(KeySizes);
BENCHMARK(BM_DecryptText)->Apply(KeySizes);

BENCHMARK_MAIN();
