#pragma once
// Printed text on a file descriptor, buffered, with the first write failure kept: a command's output
// to a full disk or a closed descriptor is a failure the exit status tells, as coreutils report it.
#include <array>
#include <ostream>
#include <streambuf>

class TDescriptorBuf : public std::streambuf
{
public:
    explicit TDescriptorBuf(int Fd);
    TDescriptorBuf(const TDescriptorBuf&) = delete;
    TDescriptorBuf& operator=(const TDescriptorBuf&) = delete;

    // The errno value of the first failed write, 0 while every write succeeded.
    [[nodiscard]] int Failure() const { return m_failure; }

protected:
    int_type overflow(int_type Byte) override;
    int sync() override;

private:
    bool Drain();

    int m_fd;
    int m_failure = 0;
    std::array<char, 65536> m_buffer;
};

class TDescriptorStream : public std::ostream
{
public:
    explicit TDescriptorStream(int Fd) : std::ostream(&m_buf), m_buf(Fd) {}
    // Flushes, and the errno value of the first failed write; 0 when all went out.
    [[nodiscard]] int FlushFailure();

private:
    TDescriptorBuf m_buf;
};
