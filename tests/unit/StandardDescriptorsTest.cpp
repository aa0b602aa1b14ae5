// Standard descriptors closed at start-up: each gets /dev/null, so the next file opened takes a
// number above 2, and the guard says which were closed. Each case runs in a child process, whose
// descriptors the test may close.
#include "common/StandardDescriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a child with Closed closed found after the guard.
struct TSeen
{
    bool Guarded = false;
    TStandardDescriptors Returned{};
    int NextOpened = -1;     // the number of a file opened after the guard
    bool ReadsEnd = false;   // descriptor 0, when it was closed, reads as an empty input
    bool TakesWrite = false; // descriptors 1 and 2 take a write
};

TSeen RunGuardWith(const std::vector<int>& Closed)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int fd : Closed)
            ::close(fd);
        TSeen seen;
        const auto returned = HoldClosedStandardDescriptors();
        seen.Guarded = returned.has_value();
        seen.Returned = returned.value_or(TStandardDescriptors{});
        seen.NextOpened = ::open("/dev/null", O_RDONLY);
        char byte = 0;
        seen.ReadsEnd = seen.Returned.In < 0 && ::read(0, &byte, 1) == 0; // the test's own may be a terminal
        seen.TakesWrite = ::write(1, "", 0) == 0 && ::write(2, "", 0) == 0;
        ::_exit(::write(pipe[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    ::close(pipe[1]);
    TSeen seen;
    const bool got = ::read(pipe[0], &seen, sizeof seen) == sizeof seen;
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seen : TSeen{};
}

TEST(StandardDescriptors, ClosedOnesGetDevNullAndAreReportedClosed)
{
    const struct
    {
        std::vector<int> Closed;
        TStandardDescriptors Returned;
    } cases[] = {
        {{}, {0, 1, 2}},   {{0}, {-1, 1, 2}},     {{1}, {0, -1, 2}},
        {{2}, {0, 1, -1}}, {{0, 2}, {-1, 1, -1}}, {{0, 1, 2}, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        const TSeen seen = RunGuardWith(c.Closed);
        const std::string name = ::testing::PrintToString(c.Closed);
        ASSERT_TRUE(seen.Guarded) << name;
        EXPECT_EQ(seen.Returned.In, c.Returned.In) << name;
        EXPECT_EQ(seen.Returned.Out, c.Returned.Out) << name;
        EXPECT_EQ(seen.Returned.Err, c.Returned.Err) << name;
        EXPECT_GT(seen.NextOpened, 2) << name;
        EXPECT_EQ(seen.ReadsEnd, c.Returned.In < 0) << name;
        EXPECT_TRUE(seen.TakesWrite) << name;
    }
}

} // namespace
