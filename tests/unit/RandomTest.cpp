// The shared generator: exact sequences for fixed seeds.
#include "common/Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct TSequence
{
    std::uint32_t Seed, N;
    std::vector<std::uint32_t> Draws;
};

const TSequence kSequences[] = {
    {0, 100, {0, 3, 86, 20, 27}},
    {0xFFFFFFFF, 4294967295u, {4160191483u, 866343916u, 2231304097u}},
    {12345, 3, {1, 0, 0, 1, 1, 1, 1, 0}},
};

TEST(Random, FollowsTheLinearCongruentialSequence)
{
    for (const auto& s : kSequences) {
        RandSeed = s.Seed;
        for (std::size_t i = 0; i < s.Draws.size(); ++i)
            EXPECT_EQ(Random(s.N), s.Draws[i]) << "seed " << s.Seed << " draw " << i;
    }
}

TEST(Random, AdvancesTheSeedOnEveryDrawEvenOfZero)
{
    RandSeed = 0;
    EXPECT_EQ(Random(0), 0u);
    EXPECT_EQ(RandSeed, 1u);
    EXPECT_EQ(Random(1), 0u);
    EXPECT_EQ(RandSeed, 134775814u);
}

TEST(Random, RandomizeSeedsWithTheMillisecondOfTheDay)
{
    Randomize();
    EXPECT_LT(RandSeed, 24u * 60 * 60 * 1000);
}

TEST(Random, RandomizeReadsAnInstalledClockUntilItIsRemoved)
{
    // A value no real time of day has, so the system clock's return is seen below.
    SetTimeOfDayClock([] { return std::uint32_t{4000000000}; });
    Randomize();
    EXPECT_EQ(RandSeed, 4000000000u);
    SetTimeOfDayClock(nullptr);
    Randomize();
    EXPECT_LT(RandSeed, 24u * 60 * 60 * 1000);
}

} // namespace
