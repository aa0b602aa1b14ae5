// A leaked-password list by hash: the time to the first answer (opening the list and looking a
// password up), with the list's pages in the cache and dropped from it, and the line count. The list
// and the password come from VEXILOCK_LEAKED_LIST and VEXILOCK_LEAKED_PASSWORD (bench/report.py
// makes the list); without them nothing runs.
#include "passwords/LeakedList.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const char* Setting(const char* Name)
{
    const char* value = std::getenv(Name);
    return value && *value ? value : nullptr;
}

void FirstAnswer(benchmark::State& State, bool Cold)
{
    const char* list = Setting("VEXILOCK_LEAKED_LIST");
    const char* password = Setting("VEXILOCK_LEAKED_PASSWORD");
    if (!list || !password) {
        State.SkipWithError("VEXILOCK_LEAKED_LIST and VEXILOCK_LEAKED_PASSWORD not set");
        return;
    }
    for (auto _ : State) {
        if (Cold) {
            State.PauseTiming();
            // The list's clean pages leave the cache: each probe then reads the disk.
            const int fd = ::open(list, O_RDONLY);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
            State.ResumeTiming();
        }
        const std::optional<TLeakedList> leaked = TLeakedList::Open(list);
        if (!leaked || !leaked->FindPassword(password).Seen) {
            State.SkipWithError("the password is not in the list");
            return;
        }
    }
}

void BM_LeakedFirstAnswer(benchmark::State& State)
{
    FirstAnswer(State, false);
}
void BM_LeakedFirstAnswerCold(benchmark::State& State)
{
    FirstAnswer(State, true);
}

void BM_LeakedCountLines(benchmark::State& State)
{
    const char* list = Setting("VEXILOCK_LEAKED_LIST");
    const std::optional<TLeakedList> leaked = list ? TLeakedList::Open(list) : std::nullopt;
    if (!leaked) {
        State.SkipWithError("VEXILOCK_LEAKED_LIST is not a leaked-password list");
        return;
    }
    for (auto _ : State)
        benchmark::DoNotOptimize(leaked->CountLines());
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * leaked->Size()));
}

} // namespace

// In this order: the cold answers leave the list out of the cache, which the count would then read.
BENCHMARK(BM_LeakedFirstAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeakedCountLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeakedFirstAnswerCold)->Unit(benchmark::kMicrosecond)->Iterations(20);

BENCHMARK_MAIN();
