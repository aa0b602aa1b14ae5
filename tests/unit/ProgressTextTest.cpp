// The numbers both progress reports show: sizes in their units, the rate and the time left.
#include "common/ProgressText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// One row of the pace table: the progress and the seconds elapsed go in, and the expected rate and
// time-left text come out.
struct TPaceCase
{
    const char* Name;
    TProgress Progress;
    double Seconds;
    std::optional<double> PerSecond; // none: no rate can be told yet
    const char* Left;                // the time left as shown; null when none is told
};

// clang-format off
constexpr TPaceCase kPaceCases[] = {
    {"NothingDone",          {.Done = 0,      .Total = 100},    5,   std::nullopt, nullptr},
    {"NoTimePassed",         {.Done = 10,     .Total = 100},    0,   std::nullopt, nullptr},
    {"UnderASecondLeft",     {.Done = 900,    .Total = 1000},   0.9, 1000,         "0:00"},
    {"HalfASecondRoundsUp",  {.Done = 1000,   .Total = 1500},   1,   1000,         "0:01"},
    {"Minutes",              {.Done = 100,    .Total = 24600},  1,   100,          "4:05"},
    {"JustUnderAnHour",      {.Done = 1,      .Total = 3600},   1,   1,            "59:59"},
    {"ExactlyOneHour",       {.Done = 1,      .Total = 3601},   1,   1,            "1:00:00"},
    {"TwoHours",             {.Done = 2,      .Total = 7202},   2,   1,            "2:00:00"},
    {"MoreThanADay",         {.Done = 10,     .Total = 900620}, 1,   10,           "25:01:01"},
    {"UnknownTotal",         {.Done = 4096,   .Total = 0},      2,   2048,         nullptr},
    {"TotalReached",         {.Done = 500,    .Total = 500},    4,   125,          nullptr},
};
// clang-format on

class ProgressPaceTest : public testing::TestWithParam<TPaceCase>
{};

TEST_P(ProgressPaceTest, TellsTheRateAndTheTimeLeft)
{
    const TPaceCase& c = GetParam();
    const std::optional<TProgressPace> pace = ProgressPace(c.Progress, c.Seconds);
    // Whether a pace is told at all must match the row. When none is told, the rate and time left
    // are not checked.
    ASSERT_EQ(pace.has_value(), c.PerSecond.has_value());
    if (!pace)
        return;
    EXPECT_DOUBLE_EQ(pace->PerSecond, *c.PerSecond);
    // Time left is told only while a positive total is still ahead: "UnknownTotal" (Total 0) and
    // "TotalReached" expect none even though both have a rate.
    ASSERT_EQ(pace->SecondsLeft.has_value(), c.Left != nullptr);
    if (c.Left) {
        // Worked row: "Minutes" has 24600 - 100 = 24500 left at 100 per second, which is 245 s,
        // shown as "4:05". In "HalfASecondRoundsUp", 0.5 s left is shown as "0:01".
        EXPECT_EQ(DurationText(*pace->SecondsLeft), c.Left);
    }
}

// Each instance is named after its row's Name, so every Name must be unique and a valid gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressPaceTest, testing::ValuesIn(kPaceCases),
                         [](const testing::TestParamInfo<TPaceCase>& Info) { return std::string(Info.param.Name); });

// Unit counts steps of 1024 above bytes, so 0 is bytes and 3 is GiB.
struct TScaleCase
{
    double Bytes;
    double Value;
    int Unit;
    int Decimals;
};

TEST(ScaleBytesTest, PicksTheLargestUnitThatKeepsAtLeastOne)
{
    // 1536 bytes scale to 1.5 in unit 1 with one decimal. Plain bytes keep zero decimals.
    const TScaleCase cases[] = {
        {0, 0, 0, 0},
        {1023, 1023, 0, 0},
        {1024, 1, 1, 1},
        {1536, 1.5, 1, 1},
        {1024.0 * 1024 * 1024 * 5, 5, 3, 1},
        {1024.0 * 1024 * 1024 * 1024 * 2048, 2048, 4, 1}, // no unit past TiB
    };
    for (const TScaleCase& c : cases) {
        const TScaledBytes scaled = ScaleBytes(c.Bytes);
        EXPECT_DOUBLE_EQ(scaled.Value, c.Value) << c.Bytes;
        EXPECT_EQ(scaled.Unit, c.Unit) << c.Bytes;
        EXPECT_EQ(scaled.Decimals, c.Decimals) << c.Bytes;
    }
}

} // namespace
