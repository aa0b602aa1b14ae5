// ProgressLine.cpp: drawing the progress of a long read.
#include "cli/ProgressLine.h"

#include <cstdio>
#include <ostream>

namespace {

// A terminal is redrawn this often; a log gets a line this rarely, so it stays readable.
constexpr auto kTerminalInterval = std::chrono::milliseconds(200);
constexpr auto kLogInterval = std::chrono::seconds(5);

std::string Duration(double Seconds)
{
    const auto total = static_cast<long long>(Seconds + 0.5);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

} // namespace

std::string ByteCount(double Bytes)
{
    static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    while (Bytes >= 1024 && unit + 1 < std::size(kUnits)) {
        Bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", Bytes, kUnits[unit]);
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
    if (Progress.Done == 0 || seconds <= 0) // the first call comes before any byte
        return;
    const double speed = static_cast<double>(Progress.Done) / seconds;
    std::string line = m_name + ": " + ByteCount(static_cast<double>(Progress.Done));
    if (Progress.Total > 0) {
        line += " of " + ByteCount(static_cast<double>(Progress.Total)) + " (" +
                std::to_string(Progress.Done * 100 / Progress.Total) + "%)";
    }
    line += ", " + ByteCount(speed) + "/s";
    if (Progress.Total > Progress.Done)
        line += ", " + Duration(static_cast<double>(Progress.Total - Progress.Done) / speed) + " left";
    if (m_terminal) {
        const std::size_t width = line.size();
        m_err << '\r' << line << std::string(m_width > width ? m_width - width : 0, ' ') << std::flush;
        m_width = width;
    } else {
        m_err << line << '\n' << std::flush;
    }
}
