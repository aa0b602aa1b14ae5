#pragma once
// Progress of a long read on standard error: bytes, speed and time left. On a terminal one line is
// redrawn in place and wiped at the end; elsewhere (a log file) a line is added every few seconds.
#include "common/Progress.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

class TProgressLine
{
public:
    TProgressLine(std::ostream& Err, bool Terminal, std::string Name);
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;
    ~TProgressLine(); // wipes the terminal's line

    // A progress callback to hand the engine; it refers to this line.
    [[nodiscard]] TProgressCallback Callback();

private:
    void Show(const TProgress& Progress);

    std::ostream& m_err;
    bool m_terminal;
    std::string m_name;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::size_t m_width = 0; // of the line drawn last, to wipe it
};

// "1.5 GiB", "512 B": the units people read sizes in.
std::string ByteCount(double Bytes);
