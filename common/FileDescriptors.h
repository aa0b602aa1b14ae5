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
    TFileHandle& operator=(TFileHandle&& Other) noexcept
    {
        std::swap(m_fd, Other.m_fd);
        return *this;
    }
    ~TFileHandle();

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] int Fd() const { return m_fd; }
    // False when the system reports a failure on closing (a deferred write error, say).
    [[nodiscard]] bool Close();

private:
    int m_fd = -1;
};

// A stream to read to its end: a descriptor the caller keeps open, and the size it said when it was
// opened (0 for a pipe or a /proc file, which say nothing true). Ending below that size means the
// file shrank while it was read, which is a read error.
struct TInputStream
{
    int Fd;
    std::uint64_t SizeAtOpen = 0;
};

// Said of a file that ended before the size it had when it was opened.
inline constexpr const char* kShrankReason = "the file shrank while it was read";

// An input opened by name, or why it was refused. Its size comes from the same descriptor that is
// read, so a file replaced meanwhile cannot mix one file's size with another's bytes.
struct TInputFile
{
    TFileHandle Handle;     // not open when the input was refused
    std::string Failure;    // then the reason: the system's words, or "Not a regular file"
    std::uint64_t Size = 0; // what the file said when it was opened; /proc files and FIFOs say 0

    [[nodiscard]] TInputStream Stream() const { return {Handle.Fd(), Size}; }
};

// What OpenInputFile takes besides regular files: a FIFO (a pipe by name, as a shell's <(...) gives
// one), for an input read once as it comes. Its open waits for a writer, as cat's does.
enum class TInputKinds { RegularFiles, RegularFilesAndFifos };

// Opens Name for reading when it reaches a regular file (links followed), or a FIFO when Kinds takes
// one. Anything else is refused at once: a directory, a device that may never end, and a FIFO, when
// it is not taken, without waiting for a writer to appear.
TInputFile OpenInputFile(const std::string& Name, TInputKinds Kinds = TInputKinds::RegularFiles);

// The size of an open regular file; nothing for pipes, devices and other streams.
std::optional<std::uint64_t> RegularFileSize(int Fd);

// Reads until Count bytes are in Buffer or the input ends; the number read, or nothing on a read error.
std::optional<std::size_t> ReadChunk(int Fd, std::uint8_t* Buffer, std::size_t Count);

// Reads from Offset until Count bytes are in Buffer or the file ends, leaving the descriptor's position
// as it was; the number read, or nothing on a read error.
std::optional<std::size_t> ReadChunkAt(int Fd, std::uint8_t* Buffer, std::size_t Count, std::uint64_t Offset);

// Writes all Count bytes; false on a short or failed write (errno set; EIO when the system set none).
[[nodiscard]] bool WriteChunk(int Fd, const std::uint8_t* Buffer, std::size_t Count);

// The system's words for errno value Error; a failed call that left errno at 0 still failed, and
// counts as an input/output error.
std::string SystemReason(int Error);
