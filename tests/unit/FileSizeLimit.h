#pragma once
// A write failure on demand, without a full disk or root: while a TFileSizeLimit lives, writing a file
// past Bytes fails with EFBIG ("File too large"), as a disk that fills up at that point would.
#include <csignal>
#include <cstdint>
#include <sys/resource.h>

class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(std::uint64_t Bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of the process ending
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int) = SIG_DFL;
};
