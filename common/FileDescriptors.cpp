// FileDescriptors.cpp: inputs opened only when they are regular files, and the read(2), pread(2) and
// write(2) loops; a signal interrupting a call is not a failure.
#include "common/FileDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kNotARegularFile = "Not a regular file";

} // namespace

TFileHandle::~TFileHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TFileHandle::Close()
{
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

TInputFile OpenInputFile(const std::string& Name, TInputKinds Kinds)
{
    const auto refused = [](std::string Failure) { return TInputFile{TFileHandle(), std::move(Failure), 0}; };
    const auto systemReason = [] { return SystemReason(errno); };
    // Looked at before it is opened, since opening a device may already act on it.
    struct stat st = {};
    if (::stat(Name.c_str(), &st) != 0)
        return refused(systemReason());
    if (S_ISDIR(st.st_mode))
        return refused(std::generic_category().message(EISDIR));
    const bool fifo = Kinds == TInputKinds::RegularFilesAndFifos && S_ISFIFO(st.st_mode);
    if (!S_ISREG(st.st_mode) && !fifo)
        return refused(kNotARegularFile);
    // A regular file without blocking, in case the name was replaced by a FIFO meanwhile; checked again
    // once open. A FIFO that is taken waits for its writer.
    TFileHandle file(::open(Name.c_str(), O_RDONLY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK)));
    if (!file.IsOpen())
        return refused(systemReason());
    if (::fstat(file.Fd(), &st) != 0)
        return refused(systemReason());
    if (!S_ISREG(st.st_mode) && !(fifo && S_ISFIFO(st.st_mode)))
        return refused(kNotARegularFile);
    const int flags = ::fcntl(file.Fd(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refused(systemReason());
    return {std::move(file), {}, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0};
}

std::optional<std::uint64_t> RegularFileSize(int Fd)
{
    struct stat st = {};
    if (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::size_t> ReadChunk(int Fd, std::uint8_t* Buffer, std::size_t Count)
{
    std::size_t done = 0;
    while (done < Count) {
        const ssize_t got = ::read(Fd, Buffer + done, Count - done);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::optional<std::size_t> ReadChunkAt(int Fd, std::uint8_t* Buffer, std::size_t Count, std::uint64_t Offset)
{
    std::size_t done = 0;
    while (done < Count) {
        const ssize_t got = ::pread(Fd, Buffer + done, Count - done, static_cast<off_t>(Offset + done));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool WriteChunk(int Fd, const std::uint8_t* Buffer, std::size_t Count)
{
    std::size_t done = 0;
    while (done < Count) {
        const ssize_t put = ::write(Fd, Buffer + done, Count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = EIO; // a write that stops short without an error sets none
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

std::string SystemReason(int Error)
{
    return std::generic_category().message(Error ? Error : EIO);
}
