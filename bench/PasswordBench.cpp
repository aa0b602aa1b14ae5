// The cost of drawing passwords from the system source against the shared generator.
#include "common/Random.h"
#include "passwords/PasswordGenerator.h"

#include <benchmark/benchmark.h>

static void BM_Password(benchmark::State& state, TDraw draw)
{
    RandSeed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratePassword(true, true, true, true, kDefaultSpecialChars, 50, draw));
}
BENCHMARK_CAPTURE(BM_Password, shared_generator, TDraw(SharedGeneratorDraw));
BENCHMARK_CAPTURE(BM_Password, system_source, TDraw(SystemDraw));

BENCHMARK_MAIN();
