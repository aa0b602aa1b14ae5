// ChecksumListReader.cpp: lines split at line feeds, as coreutils' getline splits them; a carriage
// return before the feed stays for the parser to drop.
#include "hash/ChecksumListReader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

TChecksumListReader::TRead TChecksumListReader::Next(std::string& Line)
{
    Line.clear();
    bool any = false, tooLong = false;
    for (;;) {
        if (m_start == m_end) {
            if (!Fill())
                return Error;
            if (m_start == m_end) // the list ended; a last line without a line feed is still a line
                return !any ? End : tooLong ? TooLong : TRead::Line;
        }
        const char* begin = m_block.data() + m_start;
        const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', m_end - m_start));
        const std::size_t count = feed ? static_cast<std::size_t>(feed - begin) : m_end - m_start;
        any = true;
        tooLong = tooLong || Line.size() + count > kLongestChecksumLine;
        if (tooLong)
            Line.clear();
        else
            Line.append(begin, count);
        m_start += count + (feed ? 1 : 0);
        if (feed)
            return tooLong ? TooLong : TRead::Line;
    }
}

bool TChecksumListReader::Fill()
{
    m_start = m_end = 0;
    if (m_atEnd)
        return true;
    ssize_t got;
    do
        got = ::read(m_fd, m_block.data(), m_block.size());
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return false;
    m_end = static_cast<std::size_t>(got);
    m_atEnd = got == 0;
    return true;
}
