#pragma once
// The arithmetic behind a progress report, which the progress window and the command line's
// progress line share: a size in the unit people read it in, the rate, and the time left. Each
// words its line in its own language.
#include "common/Progress.h"

#include <optional>
#include <string>

// A byte count in the largest unit (B, KiB, MiB, GiB, TiB) that keeps it at least 1, 1024 to a step:
// 1536 bytes is 1.5 of unit 1. Whole bytes show no decimals, the larger units one.
struct TScaledBytes
{
    double Value = 0;
    int Unit = 0; // 0 for bytes, up to kByteUnitCount - 1 for TiB
    int Decimals = 0;
};
inline constexpr int kByteUnitCount = 5;
TScaledBytes ScaleBytes(double Bytes);

// How fast a job goes and how long it still takes, at the rate so far.
struct TProgressPace
{
    double PerSecond = 0;
    std::optional<double> SecondsLeft; // none with no total, or with the total reached
};
// None before anything is done or any time has passed: there is no rate to tell yet.
std::optional<TProgressPace> ProgressPace(const TProgress& Progress, double Seconds);

// Rounded to the second: "4:05" under an hour, "2:00:00" from an hour on.
std::string DurationText(double Seconds);
