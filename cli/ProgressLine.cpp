// ProgressLine.cpp: drawing the progress of a long read.
#include "cli/ProgressLine.h"

#include "common/ProgressText.h"

#include <cstdio>
#include <ostream>

namespace {

// A terminal is redrawn this often; a log gets a line this rarely, so it stays readable.
constexpr auto kTerminalInterval = std::chrono::milliseconds(200);
constexpr auto kLogInterval = std::chrono::seconds(5);

} // namespace

std::string ByteCount(double Bytes)
{
    static const char* const kUnits[kByteUnitCount] = {"B", "KiB", "MiB", "GiB", "TiB"};
    const TScaledBytes scaled = ScaleBytes(Bytes);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f %s", scaled.Decimals, scaled.Value, kUnits[scaled.Unit]);
    return text;
}

TProgressLine::TProgressLine(std::ostream& Err, bool Terminal, std::string Name)
    : m_err(Err)
    , m_terminal(Terminal)
    , m_name(std::move(Name))
{
}

TProgressLine::~TProgressLine()
{
    if (m_terminal && m_width > 0)
        m_err << '\r' << std::string(m_width, ' ') << '\r' << std::flush;
}

TProgressCallback TProgressLine::Callback()
{
    return TProgressCallback([this](const TProgress& Progress) { Show(Progress); },
                             m_terminal ? kTerminalInterval : kLogInterval);
}

void TProgressLine::Show(const TProgress& Progress)
{
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const std::optional<TProgressPace> pace = ProgressPace(Progress, seconds);
    if (!pace) // the first call comes before any byte
        return;
    std::string line = m_name + ": " + ByteCount(static_cast<double>(Progress.Done));
    if (Progress.Total > 0) {
        line += " of " + ByteCount(static_cast<double>(Progress.Total)) + " (" +
                std::to_string(Progress.Done * 100 / Progress.Total) + "%)";
    }
    line += ", " + ByteCount(pace->PerSecond) + "/s";
    if (pace->SecondsLeft)
        line += ", " + DurationText(*pace->SecondsLeft) + " left";
    if (m_terminal) {
        const std::size_t width = line.size();
        m_err << '\r' << line << std::string(m_width > width ? m_width - width : 0, ' ') << std::flush;
        m_width = width;
    } else {
        m_err << line << '\n' << std::flush;
    }
}
