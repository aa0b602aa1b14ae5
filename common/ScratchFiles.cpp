// ScratchFiles.cpp: a small fixed list that a signal handler can walk without allocating, flock(2)
// as the sign that a writer still runs (the lock goes with the process however it ends), and the
// state that lets a group of outputs hold the handlers off.
#include "common/ScratchFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kMark = ".vexilock-";
constexpr std::size_t kUniqueLetters = 6; // mkostemp's XXXXXX

// The scratch files open at this moment, for the signal handler. A slot is claimed (1) while its
// name is copied in, and only a ready slot (2) is read by the handler.
constexpr int kSlots = 32;
struct TScratchSlot
{
    std::atomic<int> State{0};
    char Name[PATH_MAX];
};
TScratchSlot g_scratch[kSlots];

// What a clean-up signal does when it arrives: act at once; wait while a group is replaced (held,
// or the number of the signal that came while held); or nothing new, the process is ending by one.
constexpr int kAtOnce = 0, kHeld = -1, kEnding = -2;
std::atomic<int> g_signals{kAtOnce};

// Called from a handler or, for a held signal, after the group: only async-signal-safe calls.
void RemoveScratchAndEnd(int Signal)
{
    for (TScratchSlot& slot : g_scratch)
        if (slot.State.load(std::memory_order_acquire) == 2)
            ::unlink(slot.Name);
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

extern "C" void OnCleanupSignal(int Signal)
{
    int state = g_signals.load();
    for (;;) {
        if (state > 0)
            return; // one is held already; the group's end acts on it
        if (g_signals.compare_exchange_weak(state, state == kHeld ? Signal : kEnding))
            break;
    }
    if (state != kHeld)
        RemoveScratchAndEnd(Signal);
}

// The prefix of every scratch file of the target Base: hidden, and named after the target so that a
// leftover says what it was for.
std::string ScratchPrefix(const std::string& Base)
{
    return "." + Base.substr(0, 200) + std::string(kMark);
}

// The prefix and six ASCII letters or digits, as mkostemp makes them, whatever the locale.
bool IsScratchName(std::string_view Name, std::string_view Prefix)
{
    const auto made = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return Name.size() == Prefix.size() + kUniqueLetters && Name.starts_with(Prefix) &&
           std::all_of(Name.end() - kUniqueLetters, Name.end(), made);
}

// Removes Name when it is a scratch file whose writer has gone: a regular file with no other name
// whose lock this run can take. It is removed while locked, and under the name it was opened by.
void RemoveIfStale(const std::string& Name)
{
    const int fd = ::open(Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held = {}, named = {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(Name.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(Name.c_str());
    ::close(fd);
}

void RemoveStaleScratchFiles(const std::string& Folder, const std::string& Prefix)
{
    DIR* folder = ::opendir(Folder.c_str());
    if (!folder)
        return; // the scratch file's creation says what is wrong
    while (const dirent* entry = ::readdir(folder))
        if (IsScratchName(entry->d_name, Prefix))
            RemoveIfStale(Folder + "/" + entry->d_name);
    ::closedir(folder);
}

} // namespace

int CreateScratchFile(const std::string& Folder, const std::string& Base, std::string& Name)
{
    const std::string prefix = ScratchPrefix(Base);
    RemoveStaleScratchFiles(Folder, prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = Folder + "/" + prefix + std::string(kUniqueLetters, 'X');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC); // 0600, created exclusively
        if (fd < 0)
            return -1;
        // Until it is locked another writer's clean-up may take it for stale; one that did leaves it
        // with no name, and a new one is made. Where the file system has no locks, no clean-up can
        // take one either, and nothing is removed.
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            Name = std::move(name);
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

int RememberScratchFile(const std::string& Name)
{
    if (Name.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int free = 0;
        if (g_scratch[i].State.compare_exchange_strong(free, 1)) {
            std::memcpy(g_scratch[i].Name, Name.c_str(), Name.size() + 1);
            g_scratch[i].State.store(2, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void ForgetScratchFile(int Slot)
{
    if (Slot >= 0)
        g_scratch[Slot].State.store(0, std::memory_order_release);
}

void RemoveScratchFilesOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnCleanupSignal;
    action.sa_flags = SA_RESTART; // a held signal returns to the group's file calls
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

bool HoldCleanupSignals()
{
    int state = kAtOnce;
    return g_signals.compare_exchange_strong(state, kHeld);
}

bool HeldSignalArrived()
{
    return g_signals.load() > 0;
}

void ReleaseCleanupSignals()
{
    const int state = g_signals.exchange(kAtOnce);
    if (state > 0) {
        g_signals.store(kEnding);
        RemoveScratchAndEnd(state);
    }
}
