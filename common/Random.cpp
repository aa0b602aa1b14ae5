// Random.cpp: the shared generator and its clock seeding.
#include "common/Random.h"

#include <chrono>

std::uint32_t RandSeed = 0;

namespace {

std::uint32_t SystemTimeOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000));
}

TTimeOfDayClock g_timeOfDay = SystemTimeOfDay;

} // namespace

std::uint32_t Random(std::uint32_t n)
{
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandSeed) * n) >> 32);
}

void Randomize()
{
    RandSeed = g_timeOfDay();
}

void SetTimeOfDayClock(TTimeOfDayClock Clock)
{
    g_timeOfDay = Clock ? Clock : SystemTimeOfDay;
}
