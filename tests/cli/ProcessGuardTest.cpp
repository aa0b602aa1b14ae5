// The shipped binaries keep their memory to themselves: once started they are not dumpable and their
// core limit is 0, unless VEXILOCK_ALLOW_CORE_DUMPS=1 asks for debugging.
//
// Only the process itself may ask prctl(PR_GET_DUMPABLE), so the flag is read where the kernel shows
// it to others: the files under /proc/PID of a process that is not dumpable belong to root. That says
// nothing about a process running as root, so a test run as root starts the binaries as nobody.
#include "tests/cli/RunningProcess.h"
#include "tests/unit/OtherUser.h"
#include "tests/unit/TempDirTest.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// The guard's switch, off whatever the environment of the test run says.
const std::string kGuarded = "VEXILOCK_ALLOW_CORE_DUMPS=";

// Whom the started binary runs as: nobody for a root test, else the test's own user.
std::optional<uid_t> ChildUser()
{
    return ::geteuid() == 0 ? std::optional<uid_t>(kNobody) : std::nullopt;
}

uid_t ChildUid()
{
    return ChildUser().value_or(::geteuid());
}

// The owner of /proc/PID/status: root when the process is not dumpable, else its own user.
std::optional<uid_t> StatusOwner(pid_t Pid)
{
    struct stat st = {};
    if (::stat(("/proc/" + std::to_string(Pid) + "/status").c_str(), &st) != 0)
        return std::nullopt;
    return st.st_uid;
}

// "SOFT HARD" of the core file size in /proc/PID/limits, which anyone may read.
std::string CoreLimit(pid_t Pid)
{
    std::ifstream limits("/proc/" + std::to_string(Pid) + "/limits");
    const std::string name = "Max core file size";
    for (std::string line; std::getline(limits, line);) {
        if (line.starts_with(name)) {
            std::istringstream values(line.substr(name.size()));
            std::string soft, hard;
            values >> soft >> hard;
            return soft + " " + hard;
        }
    }
    return "no limits";
}

std::string OwnCoreLimit()
{
    rlimit own = {};
    ::getrlimit(RLIMIT_CORE, &own);
    const auto text = [](rlim_t Value) { return Value == RLIM_INFINITY ? "unlimited" : std::to_string(Value); };
    return text(own.rlim_cur) + " " + text(own.rlim_max);
}

class ProcessGuardTest : public TempDirTest
{
protected:
    // `dict` waiting for the rest of its password line: the bytes fed are gone from the pipe only once
    // main() runs, so the guard has had its turn by then. False if that does not happen in ten seconds.
    static bool WaitsForInput(TRunningProcess& Cli)
    {
        if (!Cli.Feed("abc"))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Cli.Unread() != 0 && !Cli.HasEnded() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Cli.Unread() == 0 && !Cli.HasEnded();
    }
};

TEST_F(ProcessGuardTest, TheCliIsNotDumpableAndWritesNoCore)
{
    TRunningProcess cli({"dict", "--dict", Path("words")}, Path("log"),
                        {.User = ChildUser(), .Environment = {kGuarded}});
    ASSERT_TRUE(WaitsForInput(cli)) << Read(Path("log"));
    EXPECT_EQ(StatusOwner(cli.Pid()), uid_t{0}) << "dumpable";
    EXPECT_EQ(CoreLimit(cli.Pid()), "0 0");
}

TEST_F(ProcessGuardTest, TheVariableLeavesTheCliAsItWasStarted)
{
    TRunningProcess cli({"dict", "--dict", Path("words")}, Path("log"),
                        {.User = ChildUser(), .Environment = {"VEXILOCK_ALLOW_CORE_DUMPS=1"}});
    ASSERT_TRUE(WaitsForInput(cli)) << Read(Path("log"));
    EXPECT_EQ(StatusOwner(cli.Pid()), ChildUid()) << "not dumpable";
    EXPECT_EQ(CoreLimit(cli.Pid()), OwnCoreLimit());
}

// The program waits for nothing a test can see, so its state is read until it shows the guard.
TEST_F(ProcessGuardTest, TheProgramIsNotDumpableAndWritesNoCore)
{
    TRunningProcess program(
        {}, Path("log"),
        {.Binary = VX_PROGRAM_BINARY, .User = ChildUser(), .Environment = {"QT_QPA_PLATFORM=offscreen", kGuarded}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool guarded = false;
    while (!guarded && !program.HasEnded() && std::chrono::steady_clock::now() < deadline) {
        guarded = StatusOwner(program.Pid()) == uid_t{0} && CoreLimit(program.Pid()) == "0 0";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(guarded) << "owner of /proc/PID/status " << StatusOwner(program.Pid()).value_or(-1) << ", core limit "
                         << CoreLimit(program.Pid()) << ", log: " << Read(Path("log"));
    EXPECT_FALSE(program.HasEnded()) << Read(Path("log"));
    program.Signal(SIGTERM);
    program.Wait();
}

} // namespace
