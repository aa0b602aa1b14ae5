// ProgressText.cpp: the numbers of a progress report.
#include "common/ProgressText.h"

#include <cstdio>

TScaledBytes ScaleBytes(double Bytes)
{
    int unit = 0;
    for (; Bytes >= 1024 && unit + 1 < kByteUnitCount; ++unit)
        Bytes /= 1024;
    return {.Value = Bytes, .Unit = unit, .Decimals = unit == 0 ? 0 : 1};
}

std::optional<TProgressPace> ProgressPace(const TProgress& Progress, double Seconds)
{
    if (Progress.Done == 0 || Seconds <= 0)
        return std::nullopt;
    TProgressPace pace{.PerSecond = static_cast<double>(Progress.Done) / Seconds, .SecondsLeft = {}};
    if (Progress.Total > Progress.Done)
        pace.SecondsLeft = static_cast<double>(Progress.Total - Progress.Done) / pace.PerSecond;
    return pace;
}

std::string DurationText(double Seconds)
{
    const auto total = static_cast<long long>(Seconds + 0.5);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}
