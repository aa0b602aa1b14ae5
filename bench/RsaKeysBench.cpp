// TRSA end to end: key generation at the three sizes over 21 runs, each from its own fixed time of
// day and seeds, so a lucky prime gap cannot pass for speed and every run of the program measures
// the same searches, reported as median and 90th percentile beside OpenSSL's own key generation in
// this process; and the encryption and decryption of 64 KiB of text. bench/report.py times
// whole processes, `vexilock-cli rsa keygen` beside `openssl genrsa`.
#include "common/Random.h"
#include "rsa/RSA.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <random>
#include <vector>

namespace {

constexpr int kGenerations = 21;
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

// OpenSSL's RSA key generation at the same size (its public exponent is 65537), as a speed anchor.
void BM_OpenSslGenerateKeys(benchmark::State& State)
{
    for (auto _ : State) {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
        EVP_PKEY* key = nullptr;
        if (!context || EVP_PKEY_keygen_init(context) <= 0 ||
            EVP_PKEY_CTX_set_rsa_keygen_bits(context, static_cast<int>(State.range(0))) <= 0 ||
            EVP_PKEY_keygen(context, &key) <= 0)
            State.SkipWithError("OpenSSL could not generate the key");
        EVP_PKEY_free(key);
        EVP_PKEY_CTX_free(context);
    }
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

// The 90th percentile by nearest rank: the time that nine runs in ten do not exceed.
double Percentile90(const std::vector<double>& Times)
{
    std::vector<double> sorted = Times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[(sorted.size() * 9 + 9) / 10 - 1];
}

// One key pair per run, each run its own search: the median and the slow tail, not the mean.
void Generations(benchmark::internal::Benchmark* Bench)
{
    Bench->Apply(KeySizes)->Iterations(1)->Repetitions(kGenerations)->ReportAggregatesOnly(true);
    Bench->ComputeStatistics("p90", Percentile90);
}

} // namespace

BENCHMARK(BM_GenerateKeys)->Apply(Generations);
BENCHMARK(BM_OpenSslGenerateKeys)->Apply(Generations);
BENCHMARK(BM_EncryptText)->Apply(KeySizes);
BENCHMARK(BM_DecryptText)->Apply(KeySizes);

BENCHMARK_MAIN();
