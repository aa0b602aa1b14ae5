// The shipped vexilock-cli as a process: interrupted in the middle of a file by SIGINT, SIGTERM or
// SIGHUP it leaves no scratch file and the target as it was, and memory that runs out is a message.
#include "ciphers/FileSlices.h"
#include "tests/cli/RunningProcess.h"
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
{};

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
    TRunningProcess cli({"xor", "--key", "0", "-", Path("target")}, Path("log"));
    ASSERT_TRUE(cli.Feed("new content"));
    cli.EndInput();
    const int status = cli.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(Path("log"));
    EXPECT_EQ(Read(Path("target")), "new content");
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

} // namespace
