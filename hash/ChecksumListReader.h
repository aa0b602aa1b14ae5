#pragma once
// A checksum list's lines, read from a descriptor in blocks: memory stays flat whatever the list's
// size, and a line too long for any checksum line is skipped without being kept.
#include <array>
#include <cstddef>
#include <string>

// Bytes of a line beyond which it is not kept. A name that the system can open is at most PATH_MAX
// bytes (twice that escaped), and a line may hold a longer one that cannot be opened, as coreutils
// read it; but a list without line breaks must not fill the memory.
inline constexpr std::size_t kLongestChecksumLine = 1024 * 1024;

// The lines of the list on Fd, which the caller keeps open, one at a time.
class TChecksumListReader
{
public:
    explicit TChecksumListReader(int Fd) : m_fd(Fd) {}

    enum TRead {
        Line,    // Line holds the next line, without its line feed
        TooLong, // the next line is longer than kLongestChecksumLine; it was skipped
        End,
        Error // errno tells
    };
    [[nodiscard]] TRead Next(std::string& Line);

private:
    bool Fill();

    int m_fd;
    std::array<char, 64 * 1024> m_block;
    std::size_t m_start = 0, m_end = 0;
    bool m_atEnd = false;
};
