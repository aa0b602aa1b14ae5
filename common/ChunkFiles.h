#pragma once
// POSIX file access for the engines: inputs opened only when they are regular files, whole chunks in,
// whole chunks out, every result checked. Failures are returned, not thrown (errno or the input's
// Failure tells why), so each engine raises its own error types.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// An open descriptor, closed when it goes out of scope unless Close() was called and checked.
class TFileHandle
{
public:
    TFileHandle() = default;
    explicit TFileHandle(int Fd) : m_fd(Fd) {}
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    TFileHandle(TFileHandle&& Other) noexcept : m_fd(std::exchange(Other.m_fd, -1)) {}
    TFileHandle& operator=(TFileHandle&&) = delete;
    ~TFileHandle();

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] int Fd() const { return m_fd; }
    // False when the system reports a failure on closing (a deferred write error, say).
    [[nodiscard]] bool Close();

private:
    int m_fd = -1;
};

// An input opened by name, or why it was refused.
struct TInputFile
{
    TFileHandle Handle;  // not open when the input was refused
    std::string Failure; // then the reason: the system's words, or "Not a regular file"
};

// Opens Name for reading when it reaches a regular file (links followed). Anything else is refused at
// once: a directory, a device that may never end, and a FIFO without waiting for a writer to appear.
TInputFile OpenInputFile(const std::string& Name);
// The same, for callers that word the refusal themselves.
TFileHandle OpenForReading(const std::string& Name);
// Creates or truncates Name with the given permissions for a new file (within the umask); the handle
// is not open when that fails. A FIFO that no reader has open fails at once (ENXIO) instead of blocking.
TFileHandle CreateForWriting(const std::string& Name, unsigned NewFilePermissions = 0666);

// The size of an open regular file; nothing for pipes, devices and other streams.
std::optional<std::uint64_t> RegularFileSize(const TFileHandle& File);

// Reads until Count bytes are in Buffer or the input ends; the number read, or nothing on a read error.
std::optional<std::size_t> ReadChunk(const TFileHandle& File, std::uint8_t* Buffer, std::size_t Count);

// Writes all Count bytes; false on a short or failed write.
[[nodiscard]] bool WriteChunk(const TFileHandle& File, const std::uint8_t* Buffer, std::size_t Count);
