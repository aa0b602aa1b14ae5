// "-" in every file command: streaming gives the same bytes as files; what comes through standard
// input is compared by identity with the outputs as a named file is, and standard output with the
// inputs; every failure to read standard input or to write standard output is an exit status with its
// reason; and a standard descriptor the caller closed is never taken by a file.
#include "tests/cli/CliTestSupport.h"
#include "tests/cli/RunningProcess.h"
#include "tests/unit/RsaTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class StandardStreamsTest : public TempDirTest
{
protected:
    // A descriptor for standard input or output, closed with the test.
    int Descriptor(const std::string& Name, int Flags)
    {
        const int fd = ::open(Name.c_str(), Flags | O_CLOEXEC);
        m_open.push_back(fd);
        return fd;
    }
    // A number that no descriptor has, nor will get from the run's own opening of files.
    static int ClosedDescriptor()
    {
        constexpr int kFarAbove = 1000;
        ::close(kFarAbove);
        return kFarAbove;
    }
    void TearDown() override
    {
        for (const int fd : m_open)
            ::close(fd);
        TempDirTest::TearDown();
    }
    std::vector<int> m_open;
};

// Bytes of every value, more than a chunk and not whole blocks.
std::string Sample()
{
    std::string bytes(10007, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 37 + i / 253);
    return bytes;
}

// Each command's two directions; the XOR copy is its own inverse.
const std::vector<std::vector<std::string>> kDirections[] = {
    {{"blowfish", "encrypt", "--key", "stream key"}, {"blowfish", "decrypt", "--key", "stream key"}},
    {{"rijndael", "encrypt", "--key", "stream key", "--key-size", "256"},
     {"rijndael", "decrypt", "--key", "stream key", "--key-size", "256"}},
    {{"xor", "--key", "0x5A"}, {"xor", "--key", "0x5A"}},
};

std::vector<std::string> With(std::vector<std::string> Command, const std::string& Input, const std::string& Output)
{
    Command.push_back(Input);
    Command.push_back(Output);
    return Command;
}

TEST_F(StandardStreamsTest, StreamsGiveTheBytesFilesGive)
{
    const std::string plain = Sample();
    Write("plain", plain);
    for (const auto& directions : kDirections) {
        const auto& there = directions[0];
        const auto& back = directions[1];
        ASSERT_EQ(RunCliWith(With(there, Path("plain"), Path("file.out"))).Status, 0) << there[0];
        const std::string expected = Read(Path("file.out"));

        const auto piped = RunCliWith(With(there, "-", "-"), plain);
        EXPECT_EQ(piped.Status, 0) << piped.Err;
        EXPECT_EQ(piped.Out, expected) << there[0] << ": standard input to standard output";
        EXPECT_EQ(RunCliWith(With(there, Path("plain"), "-")).Out, expected) << there[0] << ": file to standard output";
        ASSERT_EQ(RunCliWith(With(there, "-", Path("stream.out")), plain).Status, 0);
        EXPECT_EQ(Read(Path("stream.out")), expected) << there[0] << ": standard input to a file";

        const auto restored = RunCliWith(With(back, "-", "-"), expected);
        EXPECT_EQ(restored.Status, 0) << restored.Err;
        EXPECT_EQ(restored.Out, plain) << back[0];
    }
}

// A stream that ends inside a block, or whose padding does not check out, fails as a file does; a
// named output stays as it was.
TEST_F(StandardStreamsTest, ADamagedStreamFailsAndLeavesTheOutput)
{
    Write("old", "former content");
    const std::string cipher = RunCliWith(With(kDirections[0][0], "-", "-"), Sample()).Out;
    const struct
    {
        std::string Input;
        std::vector<std::string> Command;
        const char* Err;
    } cases[] = {
        {cipher,
         {"blowfish", "decrypt", "--key", "a wrong key"},
         "vexilock-cli: Blowfish: Wrong key or damaged input\n"},
        {cipher.substr(0, 4099),
         {"blowfish", "decrypt", "--key", "stream key"},
         "vexilock-cli: Blowfish: Input is not a whole number of 8-byte blocks\n"},
        {"",
         {"rijndael", "decrypt", "--key", "k"},
         "vexilock-cli: Rijndael: Input is not a whole number of 16-byte blocks\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(With(c.Command, "-", Path("old")), c.Input);
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(Read(Path("old")), "former content");
    }
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// Standard input that is the key file or the input is that file, however it is named, and no output may replace it.
TEST_F(StandardStreamsTest, WhatStandardInputReadsIsNeverOverwritten)
{
    Write("key.txt", "the only copy of the key");
    Write("in.txt", "the only copy of the text");
    Write("a.key", FixedKeys(kb0512).Private);
    Write("c.txt", "cipher text");
    const struct
    {
        const char* StandardInput;
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {"a.key",
         {"rsa", "decrypt", "--private", "-", Path("c.txt"), Path("a.key")},
         "vexilock-cli: OUTPUT is the same file as the key (read from standard input)\n"},
        {"key.txt",
         {"blowfish", "encrypt", "--key-file", "-", Path("in.txt"), Path("key.txt")},
         "vexilock-cli: OUTPUT is the same file as the key (read from standard input)\n"},
        {"key.txt",
         {"rijndael", "decrypt", "--key-file", "-", Path("in.txt"), Path("./key.txt")},
         "vexilock-cli: OUTPUT is the same file as the key (read from standard input)\n"},
        {"in.txt",
         {"blowfish", "encrypt", "--key", "k", "-", Path("in.txt")},
         "vexilock-cli: OUTPUT is the same file as INPUT (read from standard input)\n"},
        {"in.txt",
         {"xor", "--key", "1", "-", Path("../" + m_dir.filename().string() + "/in.txt")},
         "vexilock-cli: OUTPUT is the same file as INPUT (read from standard input)\n"},
        {"in.txt",
         {"rsa", "encrypt", "--public", Path("a.key"), "-", Path("in.txt")},
         "vexilock-cli: OUTPUT is the same file as INPUT (read from standard input)\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args, "", {.In = Descriptor(Path(c.StandardInput), O_RDONLY), .Out = {}});
        EXPECT_EQ(r.Status, 2) << c.Args[0];
        EXPECT_EQ(r.Err, c.Err) << c.Args[0];
    }
    EXPECT_EQ(Read(Path("key.txt")), "the only copy of the key");
    EXPECT_EQ(Read(Path("in.txt")), "the only copy of the text");
    EXPECT_EQ(Read(Path("a.key")), FixedKeys(kb0512).Private);
}

// As coreutils: printed output that never arrives is a failure (dict's failures are 2, as grep's).
TEST_F(StandardStreamsTest, OutputThatCannotBeWrittenIsAFailure)
{
    Write("list", "a\nb\n");
    const int full = Descriptor("/dev/full", O_WRONLY);
    const int closed = ClosedDescriptor();
    const struct
    {
        std::vector<std::string> Args;
        int Status;
    } commands[] = {
        {{"hash", "--algo", "MD5", "--text", "abc"}, 1},
        {{"hash", "--list"}, 1},
        {{"password", "--seed", "1"}, 1},
        {{"dict", "--dict", Path("list"), "a"}, 2},
        {{"blowfish", "encrypt", "--key", "k", Path("list"), "-"}, 1},
    };
    for (const auto& c : commands) {
        const auto onFull = RunCliWith(c.Args, "", {.In = {}, .Out = full});
        EXPECT_EQ(onFull.Status, c.Status) << c.Args[0];
        EXPECT_NE(onFull.Err.find("No space left on device"), std::string::npos) << onFull.Err;
        const auto onClosed = RunCliWith(c.Args, "", {.In = {}, .Out = closed});
        EXPECT_EQ(onClosed.Status, c.Status) << c.Args[0];
        EXPECT_NE(onClosed.Err.find("Bad file descriptor"), std::string::npos) << onClosed.Err;
    }
    EXPECT_EQ(RunCliWith({"hash", "--text", "abc", "--algo", "MD5"}, "", {.In = {}, .Out = full}).Err,
              "vexilock-cli: write error: No space left on device\n");
    // A command that prints nothing has nothing to lose on a closed standard output.
    EXPECT_EQ(RunCliWith({"xor", "--key", "1", Path("list"), Path("out")}, "", {.In = {}, .Out = closed}).Status, 0);
}

// Standard input that cannot be read (a directory, a closed descriptor) is a failure with its reason,
// never an empty input.
TEST_F(StandardStreamsTest, InputThatCannotBeReadIsAFailure)
{
    Write("a.pub", FixedKeys(kb0512).Public);
    const int directory = Descriptor(m_dir.string(), O_RDONLY | O_DIRECTORY);
    const int closed = ClosedDescriptor();
    const struct
    {
        std::vector<std::string> Args;
        int In;
        const char* Err;
    } cases[] = {
        {{"hash", "--algo", "MD5", "-"}, directory, "vexilock-cli: -: Could not read file: Is a directory\n"},
        {{"rsa", "encrypt", "--public", Path("a.pub")}, closed, "vexilock-cli: standard input: Bad file descriptor\n"},
        {{"blowfish", "encrypt", "--key", "k", "-", Path("out")},
         directory,
         "vexilock-cli: Blowfish: Error reading input file: Is a directory\n"},
        {{"xor", "--key", "1", "-", Path("out")}, closed, "vexilock-cli: standard input: Bad file descriptor\n"},
        {{"age", "decrypt", "-i", "-", Path("a.pub"), Path("out")},
         closed,
         "vexilock-cli: standard input: Bad file descriptor\n"},
        {{"xor", "--key", "1", "-", Path("out")},
         directory,
         "vexilock-cli: Cannot read standard input: Is a directory\n"},
        {{"dict", "--dict", Path("a.pub")}, closed, "vexilock-cli: Cannot read standard input: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args, "", {.In = c.In, .Out = {}});
        EXPECT_EQ(r.Status, c.Args[0] == "dict" ? 2 : 1) << c.Args[0];
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "");
    }
    EXPECT_FALSE(fs::exists(Path("out")));
}

// Standard output that is a regular file an input reaches is refused before anything is read, as cat
// refuses it: `xor grow - >> grow` would grow the file until the disk is full, and decrypting onto the
// cipher text (1<> in.bf) would overwrite it while it is read.
TEST_F(StandardStreamsTest, StandardOutputThatIsAnInputIsRefused)
{
    Write("grow", "grows without end");
    Write("key", "the only copy of the key");
    Write("a.key", FixedKeys(kb0512).Private);
    Write("a.pub", FixedKeys(kb0512).Public);
    ASSERT_EQ(RunCliWith({"blowfish", "encrypt", "--key", "k", Write("plain", "plain text"), Path("in.bf")}).Status, 0);
    const std::string cipher = Read(Path("in.bf"));
    fs::create_symlink(Path("grow"), Path("link"));
    const int append = O_WRONLY | O_APPEND, both = O_RDWR;
    const std::string identitySame = "standard output is the same file as the identity file \"" + Path("key") + '"';
    const struct
    {
        const char* StandardOutput;
        int Flags;
        std::optional<const char*> StandardInput;
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {"grow", append, {}, {"xor", "--key", "5", Path("grow"), "-"}, "standard output is the same file as INPUT"},
        {"grow", append, {}, {"xor", "--key", "5", Path("link"), "-"}, "standard output is the same file as INPUT"},
        {"in.bf",
         both,
         {},
         {"blowfish", "decrypt", "--key", "wrong", Path("in.bf"), "-"},
         "standard output is the same file as INPUT"},
        {"in.bf",
         both,
         {},
         {"rijndael", "decrypt", "--key", "k", Path("dir/../in.bf"), "/dev/stdout"},
         "standard output is the same file as INPUT"},
        {"key",
         append,
         {},
         {"blowfish", "encrypt", "--key-file", Path("key"), Path("plain"), "-"},
         "standard output is the same file as the key"},
        {"a.key",
         append,
         {},
         {"rsa", "decrypt", "--private", Path("a.key"), Path("in.bf"), "-"},
         "standard output is the same file as the key"},
        {"key", append, {}, {"age", "decrypt", "-i", Path("key"), Path("in.bf"), "-"}, identitySame.c_str()},
        {"grow",
         both,
         "grow",
         {"xor", "--key", "5", "-", "-"},
         "standard output is the same file as INPUT (read from standard input)"},
        {"grow",
         append,
         "grow",
         {"rsa", "encrypt", "--public", Path("a.pub"), "-", "-"},
         "standard output is the same file as INPUT (read from standard input)"},
    };
    fs::create_directory(Path("dir"));
    for (const auto& c : cases) {
        const TCliStreams streams{.In = c.StandardInput ? std::optional(Descriptor(Path(*c.StandardInput), O_RDONLY))
                                                        : std::nullopt,
                                  .Out = Descriptor(Path(c.StandardOutput), c.Flags)};
        const auto r = RunCliWith(c.Args, "", streams);
        EXPECT_EQ(r.Status, 2) << c.Args[0] << " " << c.StandardOutput;
        EXPECT_EQ(r.Err, std::string("vexilock-cli: ") + c.Err + "\n") << c.Args[0];
    }
    EXPECT_EQ(Read(Path("grow")), "grows without end");
    EXPECT_EQ(Read(Path("in.bf")), cipher);
    EXPECT_EQ(Read(Path("key")), "the only copy of the key");
    EXPECT_EQ(Read(Path("a.key")), FixedKeys(kb0512).Private);
    // Another regular file as standard output is written as ever.
    Write("other", "");
    const auto other =
        RunCliWith({"xor", "--key", "0", Path("grow"), "-"}, "", {.In = {}, .Out = Descriptor(Path("other"), append)});
    EXPECT_EQ(other.Status, 0) << other.Err;
    EXPECT_EQ(Read(Path("other")), "grows without end");
}

// The system's names of the standard streams are the streams: /dev/stdout on a pipe cannot be
// replaced by a file, and a file behind it is written, not replaced.
TEST_F(StandardStreamsTest, DevStdoutAndDevStdinAreTheStandardStreams)
{
    const std::string plain = Sample();
    Write("plain", plain);
    for (const auto& directions : kDirections) {
        const std::string expected = RunCliWith(With(directions[0], Path("plain"), "-")).Out;
        for (const char* output : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
            const auto r = RunCliWith(With(directions[0], Path("plain"), output));
            EXPECT_EQ(r.Status, 0) << r.Err;
            EXPECT_EQ(r.Out, expected) << directions[0][0] << " " << output;
        }
        for (const char* input : {"/dev/stdin", "/dev/fd/0", "/proc/self/fd/0"}) {
            const auto r = RunCliWith(With(directions[0], input, "-"), plain);
            EXPECT_EQ(r.Status, 0) << r.Err;
            EXPECT_EQ(r.Out, expected) << directions[0][0] << " " << input;
        }
    }
    // A key pair with the public key printed, and that key read back as standard input: a round trip.
    const auto keys = RunCliWith({"rsa", "keygen", "--bits", "512", "--public", "/dev/stdout", "--private", Path("k")});
    ASSERT_EQ(keys.Status, 0) << keys.Err;
    const auto encrypted = RunCliWith({"rsa", "encrypt", "--public", "/dev/stdin", Write("short", "short")}, keys.Out);
    ASSERT_EQ(encrypted.Status, 0) << encrypted.Err;
    EXPECT_EQ(RunCliWith({"rsa", "decrypt", "--private", Path("k")}, encrypted.Out).Out, "short");
}

// Standard output that cannot be written is named as coreutils name it, whichever command writes it.
TEST_F(StandardStreamsTest, StreamWriteErrorsNameStandardOutput)
{
    Write("plain", "plain text");
    Write("a.pub", FixedKeys(kb0512).Public);
    const int full = Descriptor("/dev/full", O_WRONLY);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"xor", "--key", "1", Path("plain"), "-"},
             {"rsa", "encrypt", "--public", Path("a.pub"), Path("plain"), "-"},
         }) {
        const auto r = RunCliWith(args, "", {.In = {}, .Out = full});
        EXPECT_EQ(r.Status, 1) << args[0];
        EXPECT_EQ(r.Err, "vexilock-cli: write error: standard output: No space left on device\n") << args[0];
    }
}

// The shipped binary started with standard input or output closed (`<&-`, `>&-`): "-" fails as
// coreutils fail on it, before any file is created; no file the run opens takes the closed number,
// and printed output that cannot arrive is still a failure.
TEST_F(StandardStreamsTest, ClosedStandardDescriptorsAreNeverTakenByAFile)
{
    Write("plain", "plain text");
    Write("a.pub", FixedKeys(kb0512).Public);
    const struct
    {
        int Closed;
        std::vector<std::string> Args;
        int Status;
        std::string Log; // what standard error received
    } cases[] = {
        {0, {"xor", "--key", "5", "-", Path("out")}, 1, "vexilock-cli: standard input: Bad file descriptor\n"},
        {0,
         {"blowfish", "encrypt", "--key-file", "-", Path("plain"), Path("out")},
         1,
         "vexilock-cli: standard input: Bad file descriptor\n"},
        {0, {"rsa", "encrypt", "--public", Path("a.pub")}, 1, "vexilock-cli: standard input: Bad file descriptor\n"},
        {1,
         {"rsa", "keygen", "--bits", "512", "--public", "-", "--private", Path("out")},
         1,
         "vexilock-cli: standard output: Bad file descriptor\n"},
        {1,
         {"rsa", "keygen", "--bits", "512", "--public", Path("out"), "--private", "/dev/stdout"},
         1,
         "vexilock-cli: standard output: Bad file descriptor\n"},
        {1,
         {"rijndael", "encrypt", "--key", "k", Path("plain"), "-"},
         1,
         "vexilock-cli: standard output: Bad file descriptor\n"},
        {1, {"password", "--seed", "0"}, 1, "vexilock-cli: write error: Bad file descriptor\n"},
        {1, {"hash", "--algo", "MD5", Path("plain")}, 1, "vexilock-cli: write error: Bad file descriptor\n"},
        {0, {"xor", "--key", "0", Path("plain"), Path("out")}, 0, ""},
        {1, {"xor", "--key", "0", Path("plain"), Path("out")}, 0, ""},
    };
    for (const auto& c : cases) {
        fs::remove(Path("out"));
        TRunningProcess cli(c.Args, Path("log"), {.Closed = {c.Closed}});
        const int status = cli.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.Status) << c.Args[0] << ": " << Read(Path("log"));
        EXPECT_EQ(Read(Path("log")), c.Log) << c.Args[0] << " with " << c.Closed << " closed";
        EXPECT_EQ(fs::exists(Path("out")) ? Read(Path("out")) : "(none)", c.Status == 0 ? "plain text" : "(none)")
            << c.Args[0];
        EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
    }
}

} // namespace
