// Outputs appear whole or not at all: the target keeps its old bytes (or stays absent) until the job
// commits, whatever else happens; links stay links (and another user's link in a shared folder is
// not followed), devices are written directly, the scratch file is the owner's alone while it is
// written, a group of outputs replaces its targets together or not at all, and a scratch file whose
// writer was killed is removed by the next writer of its target.
#include "common/AtomicOutput.h"
#include "common/ScratchFiles.h"
#include "tests/unit/FileSizeLimit.h"
#include "tests/unit/OtherUser.h"
#include "tests/unit/TempDirTest.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public TempDirTest
{
protected:
    static bool Put(TOutputFile& Output, const std::string& Bytes)
    {
        return WriteChunk(Output.Fd(), reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
    }
    static fs::perms Permissions(const std::string& Name) { return fs::status(Name).permissions() & fs::perms::all; }
};

constexpr fs::perms kOwner = fs::perms::owner_read | fs::perms::owner_write;

// Every name in Dir that a scratch file or a kept old file of a group could have.
std::set<std::string> LeftoversIn(const fs::path& Dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir))
        if (entry.path().filename().string().find(".vexilock-") != std::string::npos)
            names.insert(entry.path().filename().string());
    return names;
}

// rename(2), except that call number FailAt fails with Error, or is preceded by Signal: a second key
// that cannot replace its target (a busy mount point, another user's file in a sticky folder), or
// an interrupt between the two renames of a pair.
struct TRenameFault
{
    int FailAt = 0, Error = 0, Signal = 0;
};
TRenameFault g_fault;
int g_renames = 0;

int FaultyRename(const char* From, const char* To)
{
    if (++g_renames == g_fault.FailAt) {
        if (g_fault.Signal != 0)
            ::raise(g_fault.Signal);
        if (g_fault.Error != 0) {
            errno = g_fault.Error;
            return -1;
        }
    }
    return ::rename(From, To);
}

std::optional<std::size_t> CommitPairWith(TRenameFault Fault, TOutputFile& First, TOutputFile& Second)
{
    g_fault = Fault;
    g_renames = 0;
    TOutputFile* const pair[] = {&First, &Second};
    return CommitTogether(pair, FaultyRename);
}

TEST_F(OutputFileTest, TheTargetChangesOnlyWhenTheJobCommits)
{
    Write("old", "former content");
    {
        TOutputFile output(Path("old"));
        ASSERT_TRUE(output.IsOpen());
        ASSERT_TRUE(Put(output, "new content"));
        EXPECT_EQ(Read(Path("old")), "former content") << "nothing shows before the commit";
        EXPECT_EQ(ScratchFilesIn(m_dir), 1u);
        ASSERT_TRUE(output.Commit());
    }
    EXPECT_EQ(Read(Path("old")), "new content");
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// A job that fails or throws never commits: the scratch file goes, the target is as it was.
TEST_F(OutputFileTest, AnUncommittedJobLeavesTheTargetAsItWas)
{
    Write("old", "former content");
    for (const char* target : {"old", "new"}) {
        TOutputFile output(Path(target));
        ASSERT_TRUE(Put(output, "half a result"));
    }
    EXPECT_EQ(Read(Path("old")), "former content");
    EXPECT_FALSE(fs::exists(Path("new")));
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// A disk that fills up, in the middle of the data or only when the file is closed: the failure is
// reported with its reason, and the target keeps its bytes.
TEST_F(OutputFileTest, AFullDiskFailsAndKeepsTheTarget)
{
    Write("old", "former content");
    {
        const TFileSizeLimit limit(1000);
        TOutputFile output(Path("old"));
        errno = 0;
        EXPECT_FALSE(Put(output, std::string(5000, 'x')));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(Read(Path("old")), "former content");
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// Room set aside ahead is only a hint: the size still follows the bytes written, a limit still shows at
// the write that crosses it, and what is written directly is left alone.
TEST_F(OutputFileTest, ReservedRoomChangesNeitherBytesNorFailures)
{
    {
        TOutputFile output(Path("new"));
        output.Reserve(1 << 20);
        ASSERT_TRUE(Put(output, "short"));
        ASSERT_TRUE(output.Commit());
    }
    EXPECT_EQ(Read(Path("new")), "short");
    {
        const TFileSizeLimit limit(1000);
        TOutputFile output(Path("limited"));
        output.Reserve(5000);
        errno = 0;
        EXPECT_FALSE(Put(output, std::string(5000, 'x')));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_FALSE(fs::exists(Path("limited")));
    TOutputFile null("/dev/null");
    null.Reserve(1 << 20);
    EXPECT_TRUE(Put(null, "discarded"));
    EXPECT_TRUE(null.Commit());
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

TEST_F(OutputFileTest, ALinkStaysALinkAndItsFileTakesTheContent)
{
    Write("real", "former content");
    fs::create_directory(Path("sub"));
    fs::create_symlink("../real", Path("sub/link"));       // relative to the link's folder
    fs::create_symlink(Path("sub/link"), Path("chained")); // a link to a link
    fs::create_symlink(Path("not-yet"), Path("dangling")); // a link to a name not yet taken
    for (const auto& [link, target] : {std::pair{"sub/link", "real"}, {"chained", "real"}, {"dangling", "not-yet"}}) {
        TOutputFile output(Path(link));
        ASSERT_TRUE(Put(output, std::string("through ") + link));
        ASSERT_TRUE(output.Commit());
        EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
        EXPECT_EQ(Read(Path(target)), std::string("through ") + link);
    }
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
    EXPECT_EQ(ScratchFilesIn(m_dir / "sub"), 0u);
}

// What is no regular file takes its bytes as they come; a directory or a FIFO without a reader fails at once.
TEST_F(OutputFileTest, DevicesAreWrittenDirectly)
{
    TOutputFile null("/dev/null");
    ASSERT_TRUE(null.IsOpen());
    EXPECT_TRUE(Put(null, "discarded"));
    EXPECT_TRUE(null.Commit());
    TOutputFile full("/dev/full");
    errno = 0;
    EXPECT_FALSE(Put(full, "no room"));
    EXPECT_EQ(errno, ENOSPC);

    errno = 0;
    EXPECT_FALSE(TOutputFile(m_dir.string()).IsOpen());
    EXPECT_EQ(errno, EISDIR);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    errno = 0;
    EXPECT_FALSE(TOutputFile(Path("fifo")).IsOpen());
    EXPECT_EQ(errno, ENXIO);
    errno = 0;
    EXPECT_FALSE(TOutputFile(Path("no/such/folder")).IsOpen());
    EXPECT_EQ(errno, ENOENT);
}

// While it is written the scratch file is the owner's alone; the result then gets the permissions it
// should: OwnerOnly always 0600, otherwise those of the file it replaces, or 0666 less the umask.
TEST_F(OutputFileTest, PermissionsWhileWrittenAndAfter)
{
    Write("shared", "");
    fs::permissions(Path("shared"), kOwner | fs::perms::group_read | fs::perms::others_read);
    Write("private", "");
    fs::permissions(Path("private"), kOwner | fs::perms::group_read | fs::perms::others_read);
    const mode_t umask = ::umask(022);
    {
        TOutputFile shared(Path("shared")), fresh(Path("fresh"));
        TOutputFile secret(Path("private"), TNewFileAccess::OwnerOnly);
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            if (entry.path().filename().string().find(".vexilock-") != std::string::npos) {
                EXPECT_EQ(Permissions(entry.path()), kOwner) << entry.path();
            }
        }
        for (TOutputFile* output : {&shared, &fresh, &secret})
            ASSERT_TRUE(output->Commit());
    }
    ::umask(umask);
    EXPECT_EQ(Permissions(Path("shared")), kOwner | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Permissions(Path("fresh")), kOwner | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Permissions(Path("private")), kOwner);
}

// Two jobs writing one target at once: the last to finish wins with its whole result, never a mix.
TEST_F(OutputFileTest, TheLastOfTwoJobsWinsWhole)
{
    Write("target", "former content");
    TOutputFile first(Path("target")), second(Path("target"));
    ASSERT_TRUE(Put(first, std::string(10000, 'a')));
    ASSERT_TRUE(Put(second, std::string(20000, 'b')));
    ASSERT_TRUE(Put(first, std::string(10000, 'a')));
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(Read(Path("target")), std::string(20000, 'b'));
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(Read(Path("target")), std::string(20000, 'a'));
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// A link in a sticky folder that everyone may write (as /tmp) is followed only where the kernel
// would follow it for open(O_CREAT): when it is the caller's or the folder owner's. Another user's
// link there is refused with "Permission denied", at any hop of a chain, and the file it names
// stays as it was; the same link in a folder that is not both sticky and world-writable is followed.
TEST_F(OutputFileTest, LinksInASharedStickyFolderAreFollowedOnlyFromTheirOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user (nobody) to follow";
    Write("secret", "root's own");
    fs::permissions(Path("secret"), kOwner);
    for (const auto& [folder, mode] :
         {std::pair{"shared", 01777}, {"open", 0777}, {"sticky", 01755}, {"nobodys", 01777}}) {
        fs::create_directory(Path(folder));
        ASSERT_EQ(::chmod(Path(folder).c_str(), mode), 0);
    }
    ASSERT_TRUE(GiveToNobody(Path("nobodys")));
    struct TLinkCase
    {
        const char* Link;
        std::string To;
        bool Nobodys, Followed;
    };
    const TLinkCase cases[] = {
        {"shared/theirs", Path("secret"), true, false},   {"shared/mine", Path("secret"), false, true},
        {"chain", Path("shared/theirs"), false, false}, // the second hop is the refused one
        {"shared/to-chain", Path("chain"), false, false}, {"open/theirs", Path("secret"), true, true}, // not sticky
        {"sticky/theirs", Path("secret"), true, true},  // not world-writable
        {"nobodys/theirs", Path("secret"), true, true}, // the folder's owner's
        {"nobodys/mine", Path("secret"), false, true},  // the caller's
    };
    for (const TLinkCase& c : cases) {
        fs::create_symlink(c.To, Path(c.Link));
        if (c.Nobodys) {
            ASSERT_TRUE(GiveToNobody(Path(c.Link))) << c.Link;
        }
    }
    for (const TLinkCase& c : cases) {
        {
            errno = 0;
            TOutputFile output(Path(c.Link));
            EXPECT_EQ(output.IsOpen(), c.Followed) << c.Link;
            if (c.Followed) {
                ASSERT_TRUE(Put(output, std::string("through ") + c.Link));
                ASSERT_TRUE(output.Commit());
            } else {
                EXPECT_EQ(errno, EACCES) << c.Link;
            }
        }
        EXPECT_EQ(Read(Path("secret")), c.Followed ? std::string("through ") + c.Link : "root's own") << c.Link;
        EXPECT_TRUE(fs::is_symlink(Path(c.Link))) << c.Link;
        Write("secret", "root's own");
    }
    for (const char* folder : {"shared", "open", "sticky", "nobodys"})
        EXPECT_EQ(ScratchFilesIn(m_dir / folder), 0u) << folder;
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// A pair of outputs replaces both targets or neither. When the second rename fails (a busy mount
// point, another user's file in a sticky folder) the first target gets its old file back, or is
// gone again where there was none, and nothing of the attempt stays beside them; so too when the
// second target has become a directory since it was opened, which a real rename refuses.
TEST_F(OutputFileTest, AGroupReplacesEveryTargetOrNone)
{
    struct TGroupCase
    {
        const char* Name;
        bool FirstExists, SecondExists;
        TRenameFault Fault;
        int Error;
    };
    const TGroupCase cases[] = {
        {"busy second", true, true, {.FailAt = 2, .Error = EBUSY}, EBUSY},
        {"second not permitted", true, true, {.FailAt = 2, .Error = EPERM}, EPERM},
        {"new first", false, true, {.FailAt = 2, .Error = EBUSY}, EBUSY},
        {"new second", true, false, {.FailAt = 2, .Error = EPERM}, EPERM},
        {"second now a folder", true, true, {}, EISDIR},
    };
    for (const TGroupCase& c : cases) {
        fs::remove_all(Path("first"));
        fs::remove_all(Path("second"));
        if (c.FirstExists)
            Write("first", "old first");
        if (c.SecondExists)
            Write("second", "old second");
        {
            TOutputFile first(Path("first")), second(Path("second"));
            ASSERT_TRUE(Put(first, "new first") && Put(second, "new second"));
            if (c.Error == EISDIR) {
                fs::remove(Path("second"));
                fs::create_directories(Path("second/inside"));
            }
            errno = 0;
            EXPECT_EQ(CommitPairWith(c.Fault, first, second), 1u) << c.Name;
            EXPECT_EQ(errno, c.Error) << c.Name;
        }
        EXPECT_EQ(fs::exists(Path("first")), c.FirstExists) << c.Name;
        if (c.FirstExists) {
            EXPECT_EQ(Read(Path("first")), "old first") << c.Name;
        }
        if (c.Error == EISDIR) {
            EXPECT_TRUE(fs::is_directory(Path("second/inside"))) << c.Name;
        } else if (c.SecondExists) {
            EXPECT_EQ(Read(Path("second")), "old second") << c.Name;
        } else {
            EXPECT_FALSE(fs::exists(Path("second"))) << c.Name;
        }
        EXPECT_EQ(LeftoversIn(m_dir), std::set<std::string>{}) << c.Name;
    }
    // The same pair with nothing in the way: both new, the old files gone with their second names.
    fs::remove_all(Path("second"));
    Write("second", "old second");
    TOutputFile first(Path("first")), second(Path("second"));
    ASSERT_TRUE(Put(first, "new first") && Put(second, "new second"));
    EXPECT_EQ(CommitPairWith({}, first, second), std::nullopt);
    EXPECT_EQ(Read(Path("first")), "new first");
    EXPECT_EQ(Read(Path("second")), "new second");
    EXPECT_EQ(LeftoversIn(m_dir), std::set<std::string>{});
}

// SIGINT, SIGTERM or SIGHUP while a pair replaces its targets, before the first rename or between
// the two: the process still ends by that signal, once both old files are back in place.
TEST_F(OutputFileTest, ASignalWhileAGroupIsReplacedPutsTheOldFilesBackFirst)
{
    const std::pair<int, int> cases[] = {{SIGTERM, 2}, {SIGINT, 1}, {SIGHUP, 2}};
    for (const auto& [signal, atRename] : cases) {
        Write("first", "old first");
        Write("second", "old second");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveScratchFilesOnSignals();
            TOutputFile first(Path("first")), second(Path("second"));
            if (!Put(first, "new first") || !Put(second, "new second"))
                ::_exit(2);
            (void)CommitPairWith({.FailAt = atRename, .Signal = signal}, first, second);
            ::_exit(3); // not reached: the held signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
        EXPECT_EQ(Read(Path("first")), "old first") << signal;
        EXPECT_EQ(Read(Path("second")), "old second") << signal;
        EXPECT_EQ(LeftoversIn(m_dir), std::set<std::string>{}) << signal;
    }
}

// A writer killed mid-job (SIGKILL, a crash) leaves its scratch file; the next writer of the same
// target removes it, and a crafted unlocked one, while the scratch file of a writer still at work
// stays, as do names that only look like scratch files of this target: another target's, an old
// file a pair kept, one with other letters, one that is a second name of another file or a link.
TEST_F(OutputFileTest, StaleScratchFilesOfTheTargetGoWithItsNextWriter)
{
    Write("target", "former content");
    TOutputFile live(Path("target"));
    const std::set<std::string> living = LeftoversIn(m_dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TOutputFile output(Path("target"));
        (void)Put(output, "half a result");
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::set<std::string> killed = LeftoversIn(m_dir);
    std::erase_if(killed, [&](const std::string& Name) { return living.contains(Name); });
    ASSERT_EQ(killed.size(), 1u);
    Write(".target.vexilock-Crash1", "left by a crash");
    const std::string lookalikes[] = {
        Write(".other.vexilock-abcdef", "another target's"),
        Write(".target.vexilock-abcdef.old", "an old key a pair kept"),
        Write(".target.vexilock-abcde", "five letters"),
        Write(".target.vexilock-abc-ef", "not a letter"),
    };
    fs::create_hard_link(Path("target"), Path(".target.vexilock-hardln"));
    fs::create_symlink(Path("target"), Path(".target.vexilock-symlnk"));
    const std::set<std::string> before = LeftoversIn(m_dir);
    TOutputFile next(Path("target"));
    const std::set<std::string> after = LeftoversIn(m_dir);

    EXPECT_FALSE(fs::exists(m_dir / *killed.begin()));
    EXPECT_FALSE(fs::exists(Path(".target.vexilock-Crash1")));
    for (const std::string& name : before) {
        if (!killed.contains(name) && name != ".target.vexilock-Crash1") {
            EXPECT_TRUE(after.contains(name)) << name << " was removed";
        }
    }
    EXPECT_EQ(after.size(), before.size() - 1) << "two removed, the next writer's added";
    for (const std::string& name : lookalikes)
        EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_EQ(Read(Path("target")), "former content");
}

} // namespace
