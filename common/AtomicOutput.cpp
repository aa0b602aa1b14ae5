// AtomicOutput.cpp: scratch files beside their targets, renamed on success, removed on anything else;
// a group of them keeps the old files under a second name until every one is in place.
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
#include <vector>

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

// One output of a group on its way in: the old file it replaces stays reachable until every output
// of the group is in place.
struct TGroupStep
{
    std::string Kept;        // the old file's second name, "" when the target was absent
    bool MovedAside = false; // kept by moving it there: the target's name is then free
    bool Replaced = false;
};

// Keeps the file Target names reachable as Kept: a hard link where the file system and its rules
// allow one, else the file itself moved there (a FAT stick, another user's file in one's own folder).
// True with nothing kept when there is no file yet; false, errno set, when it cannot be kept.
bool KeepOld(const std::string& Target, const std::string& Kept, TGroupStep& Step)
{
    if (::link(Target.c_str(), Kept.c_str()) == 0) {
        Step.Kept = Kept;
        return true;
    }
    if (errno == ENOENT)
        return true;
    const int error = errno;
    struct stat st = {};
    if (error != EEXIST && ::lstat(Target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (::rename(Target.c_str(), Kept.c_str()) != 0)
            return false;
        Step.Kept = Kept;
        Step.MovedAside = true;
        return true;
    }
    errno = S_ISDIR(st.st_mode) ? EISDIR : error;
    return false;
}

// Undoes a step: the old file back under its name (or no file, where there was none).
void PutBack(const std::string& Target, const TGroupStep& Step)
{
    if (Step.MovedAside || (Step.Replaced && !Step.Kept.empty()))
        ::rename(Step.Kept.c_str(), Target.c_str());
    else if (!Step.Kept.empty())
        ::unlink(Step.Kept.c_str());
    else if (Step.Replaced)
        ::unlink(Target.c_str());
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
    return Finish() && Replace(&::rename);
}

bool TOutputFile::Replace(TRename Rename)
{
    if (m_scratch.empty())
        return true;
    if (Rename(m_scratch.c_str(), m_target.c_str()) != 0)
        return false;
    Forget();
    return true;
}

std::optional<std::size_t> CommitTogether(std::span<TOutputFile* const> Outputs, TRename Rename)
{
    for (std::size_t i = 0; i < Outputs.size(); ++i)
        if (!Outputs[i]->Finish())
            return i;
    if (!HoldCleanupSignals()) {
        errno = EINTR;
        return 0;
    }
    // Every old file is kept before any is replaced: a refusal (another user's file in a sticky
    // folder, a busy mount point) mostly shows here, when nothing has changed yet.
    std::vector<TGroupStep> steps(Outputs.size());
    std::optional<std::size_t> failed;
    for (std::size_t i = 0; i < Outputs.size() && !failed; ++i) {
        const TOutputFile& output = *Outputs[i];
        if (!output.m_scratch.empty() && !KeepOld(output.m_target, output.m_scratch + ".old", steps[i]))
            failed = i;
    }
    for (std::size_t i = 0; i < Outputs.size() && !failed; ++i) {
        const bool renamed = !Outputs[i]->m_scratch.empty();
        if (!Outputs[i]->Replace(Rename))
            failed = i;
        steps[i].Replaced = renamed && !failed;
    }
    // A failure, or a signal that came meanwhile, puts every old file back; otherwise the second
    // names go, and the old files with them.
    const bool undo = failed || HeldSignalArrived();
    const int error = errno;
    for (std::size_t i = 0; i < Outputs.size(); ++i) {
        if (undo)
            PutBack(Outputs[i]->m_target, steps[i]);
        else if (!steps[i].Kept.empty())
            ::unlink(steps[i].Kept.c_str());
    }
    ReleaseCleanupSignals();
    errno = error;
    return failed;
}
