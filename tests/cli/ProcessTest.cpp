// The shipped vexilock-cli as a process: interrupted in the middle of a file by SIGINT, SIGTERM or
// SIGHUP it leaves no scratch file and the target as it was, unless it was started with the signal
// ignored; a file-size limit and memory that runs out are messages; the scratch file of a run killed
// by SIGKILL goes with the next run on its target; and a key pair as another user is both or neither.
#include "ciphers/FileSlices.h"
#include "tests/cli/RunningProcess.h"
#include "tests/unit/OtherUser.h"
#include "tests/unit/RsaTestSupport.h"
#include "tests/unit/SparseFile.h"
#include "tests/unit/TempDirTest.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Ciphers::kSliceSize;

namespace fs = std::filesystem;

class CliProcessTest : public TempDirTest
{
protected:
    // A run that is not interrupted replaces the target with what it was fed.
    void ExpectARunToItsEndReplacesTheTarget()
    {
        TRunningProcess cli({"xor", "--key", "0", "-", Path("target")}, Path("log"));
        ASSERT_TRUE(cli.Feed("new content"));
        cli.EndInput();
        const int status = cli.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(Path("log"));
        EXPECT_EQ(Read(Path("target")), "new content");
    }
};

// The size of the scratch file in Dir once it has reached AtLeast bytes; nothing after ten seconds.
std::optional<std::uintmax_t> ScratchGrownTo(const fs::path& Dir, std::uintmax_t AtLeast)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : fs::directory_iterator(Dir)) {
            std::error_code error;
            const std::uintmax_t size = fs::file_size(entry.path(), error);
            if (!error && entry.path().filename().string().find(".vexilock-") != std::string::npos && size >= AtLeast)
                return size;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

TEST_F(CliProcessTest, ASignalMidFileLeavesNoScratchAndTheTargetAsItWas)
{
    const std::vector<std::string> commands[] = {
        {"blowfish", "encrypt", "--key", "k"},
        {"rijndael", "encrypt", "--key", "k"},
        {"xor", "--key", "9"},
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (std::vector<std::string> args : commands) {
            Write("target", "former content");
            args.push_back("-");
            args.push_back(Path("target"));
            TRunningProcess cli(args, Path("log"));
            // More than a slice, which the program reads as the pipe drains; it then waits for the
            // rest of its input with that slice written to its scratch file.
            ASSERT_TRUE(cli.Feed(std::string(kSliceSize + 44 * 1024, 'x')));
            ASSERT_TRUE(ScratchGrownTo(m_dir, kSliceSize)) << args[0] << ": no scratch file grew";
            cli.Signal(signal);
            const int status = cli.Wait();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << args[0] << " " << signal;
            EXPECT_EQ(Read(Path("target")), "former content") << args[0] << " " << signal;
            EXPECT_EQ(ScratchFilesIn(m_dir), 0u) << args[0] << " " << signal;
        }
    }
}

// The same run to its end replaces the target: the test above interrupts a job that works.
TEST_F(CliProcessTest, AnUninterruptedRunReplacesTheTarget)
{
    Write("target", "former content");
    ExpectARunToItsEndReplacesTheTarget();
}

TEST_F(CliProcessTest, MemoryThatRunsOutIsAMessageNotAnAbort)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    Write("a.pub", FixedKeys(kb0512).Public);
    ASSERT_EQ(MakeSparseFile(Path("big"), 1ull << 30), "");
    TRunningProcess cli({"rsa", "encrypt", "--public", Path("a.pub"), Path("big"), Path("out")}, Path("log"),
                        {.AddressSpace = rlim_t{256} << 20});
    cli.EndInput();
    const int status = cli.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(Read(Path("log")), "vexilock-cli: out of memory\n");
    EXPECT_FALSE(fs::exists(Path("out")));
}

// Started with a signal ignored (nohup, `trap '' INT`, a background job), the program keeps it
// ignored: the signal mid-file changes nothing and the run ends as it would have.
TEST_F(CliProcessTest, ASignalIgnoredAtStartStaysIgnored)
{
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        Write("target", "former content");
        TRunningProcess cli({"xor", "--key", "0", "-", Path("target")}, Path("log"), {.IgnoredSignals = {signal}});
        const std::string content(kSliceSize + 44 * 1024, 'x');
        ASSERT_TRUE(cli.Feed(content));
        ASSERT_TRUE(ScratchGrownTo(m_dir, kSliceSize)) << signal << ": no scratch file grew";
        cli.Signal(signal);
        ASSERT_TRUE(cli.Feed("the end"));
        cli.EndInput();
        const int status = cli.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << signal << ": " << status << Read(Path("log"));
        EXPECT_EQ(Read(Path("target")), content + "the end") << signal;
        EXPECT_EQ(ScratchFilesIn(m_dir), 0u) << signal;
    }
}

// A write past the file-size limit (ulimit -f) fails as a full disk does, with the component's
// message and exit 1, instead of ending the process by SIGXFSZ with a scratch file of the limit's size.
TEST_F(CliProcessTest, AFileSizeLimitIsAMessageAndLeavesNoScratchFile)
{
    Write("large", std::string(100000, 'p'));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"xor", "--key", "1", Path("large"), Path("target")},
         "vexilock-cli: Cannot write file \"" + Path("target") + "\": File too large\n"},
        {{"blowfish", "encrypt", "--key", "k", Path("large"), Path("target")},
         "vexilock-cli: Blowfish: Error writing output file: File too large\n"},
    };
    for (const auto& [args, message] : cases) {
        Write("target", "former content");
        TRunningProcess cli(args, Path("log"), {.FileSize = 30000});
        cli.EndInput();
        const int status = cli.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args[0] << ": " << status;
        EXPECT_EQ(Read(Path("log")), message);
        EXPECT_EQ(Read(Path("target")), "former content") << args[0];
        EXPECT_EQ(ScratchFilesIn(m_dir), 0u) << args[0];
    }
}

// SIGKILL cannot be caught, so a run killed mid-file leaves its scratch file; the next run that
// writes the same target removes it, since no running writer holds it any more.
TEST_F(CliProcessTest, TheScratchFileOfAKilledRunGoesWithTheNextRunOnItsTarget)
{
    Write("target", "former content");
    {
        TRunningProcess cli({"xor", "--key", "0", "-", Path("target")}, Path("log"));
        ASSERT_TRUE(cli.Feed(std::string(kSliceSize + 44 * 1024, 'x')));
        ASSERT_TRUE(ScratchGrownTo(m_dir, kSliceSize)) << "no scratch file grew";
        cli.Signal(SIGKILL);
        const int status = cli.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    ASSERT_EQ(ScratchFilesIn(m_dir), 1u);
    ExpectARunToItsEndReplacesTheTarget();
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// A user's `rsa keygen` in a sticky folder everyone may write, where the private key is the user's
// but the public key another's: that one may not be replaced ("Operation not permitted"), so
// neither is, and the private key the user had is still there.
TEST_F(CliProcessTest, KeygenKeepsThePairWhereOneKeyMayNotBeReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start the command as another user (nobody)";
    fs::create_directory(Path("drop"));
    ASSERT_EQ(::chmod(Path("drop").c_str(), 01777), 0);
    Write("drop/key", "nobody's private key");
    ASSERT_EQ(::chmod(Path("drop/key").c_str(), 0600), 0);
    ASSERT_TRUE(GiveToNobody(Path("drop/key")));
    Write("drop/pub", "root's public key");
    TRunningProcess cli({"rsa", "keygen", "--bits", "512", "--public", Path("drop/pub"), "--private", Path("drop/key")},
                        Path("log"), {.User = kNobody});
    cli.EndInput();
    const int status = cli.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(Read(Path("log")),
              "vexilock-cli: Cannot write file \"" + Path("drop/pub") + "\": Operation not permitted\n");
    EXPECT_EQ(Read(Path("drop/key")), "nobody's private key");
    EXPECT_EQ(Read(Path("drop/pub")), "root's public key");
    EXPECT_EQ(ScratchFilesIn(m_dir / "drop"), 0u);
}

} // namespace
