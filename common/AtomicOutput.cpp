// AtomicOutput.cpp: scratch files beside their targets, renamed on success, removed on anything else.
#include "common/AtomicOutput.h"

#include "common/FileIdentity.h"
#include "common/ScratchFiles.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The process's umask, read without changing it (changing it would race with other threads).
unsigned CurrentUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return mask;
    }
    return 022;
}

// A device or a FIFO takes its bytes as they come. A FIFO that no reader has open fails at once
// (ENXIO) instead of blocking; writes then wait as usual.
int OpenDirectly(const std::string& Name)
{
    const int fd = ::open(Name.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        if (fd >= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
        }
        return -1;
    }
    return fd;
}

} // namespace

TOutputFile::TOutputFile(const std::string& Name, TNewFileAccess Access)
{
    const std::optional<std::string> target = OutputTarget(Name);
    if (!target)
        return;
    struct stat st = {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        m_fd = OpenDirectly(*target);
        return;
    }
    if (Access == TNewFileAccess::OwnerOnly)
        m_mode = 0600;
    else
        m_mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    std::string scratch;
    const int fd = CreateScratchFile(FolderOf(*target), target->substr(target->find_last_of('/') + 1), scratch);
    if (fd < 0)
        return;
    // The lock that marks the scratch file as being written outlives the checked close of Finish.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0) {
        const int error = errno;
        ::unlink(scratch.c_str());
        ::close(fd);
        errno = error;
        return;
    }
    // A replaced file keeps its owner where that is allowed; where not, the result is the caller's.
    if (exists && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        errno = 0;
    m_fd = fd;
    m_lock = lock;
    m_scratch = std::move(scratch);
    m_target = *target;
    m_slot = RememberScratchFile(m_scratch);
}

TOutputFile TOutputFile::OnDescriptor(int Fd)
{
    TOutputFile output;
    output.m_fd = Fd;
    output.m_ownsFd = false;
    return output;
}

TOutputFile::TOutputFile(TOutputFile&& Other) noexcept
    : m_fd(std::exchange(Other.m_fd, -1))
    , m_ownsFd(Other.m_ownsFd)
    , m_lock(std::exchange(Other.m_lock, -1))
    , m_scratch(std::exchange(Other.m_scratch, {}))
    , m_target(std::exchange(Other.m_target, {}))
    , m_mode(Other.m_mode)
    , m_slot(std::exchange(Other.m_slot, -1))
{
}

TOutputFile::~TOutputFile()
{
    Discard();
}

void TOutputFile::Discard() noexcept
{
    const int error = errno; // a failure's reason outlives the clean-up
    if (m_fd >= 0 && m_ownsFd)
        ::close(m_fd);
    m_fd = -1;
    if (!m_scratch.empty())
        ::unlink(m_scratch.c_str());
    Forget();
    errno = error;
}

void TOutputFile::Forget() noexcept
{
    m_scratch.clear();
    ForgetScratchFile(std::exchange(m_slot, -1));
    if (m_lock >= 0)
        ::close(std::exchange(m_lock, -1));
}

void TOutputFile::Reserve(std::uint64_t Bytes)
{
    if (m_fd < 0 || m_scratch.empty() || Bytes == 0 || Bytes > static_cast<std::uint64_t>(INT64_MAX))
        return;
    const int error = errno;
    (void)::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Bytes));
    errno = error;
}

bool TOutputFile::Finish()
{
    if (m_fd < 0)
        return true;
    if (!m_scratch.empty() && ::fchmod(m_fd, m_mode) != 0)
        return false;
    const int fd = std::exchange(m_fd, -1);
    return !m_ownsFd || ::close(fd) == 0;
}

bool TOutputFile::Commit()
{
    if (!Finish())
        return false;
    if (m_scratch.empty())
        return true;
    if (::rename(m_scratch.c_str(), m_target.c_str()) != 0)
        return false;
    Forget();
    return true;
}
