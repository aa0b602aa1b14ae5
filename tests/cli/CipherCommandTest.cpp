// `vexilock-cli blowfish|rijndael`: the key from the command line or a file reaches the component
// as the window's bytes, files round-trip, and failures give the component's message and status 1,
// command-line mistakes status 2. Expected cipher blocks come from the published Blowfish table
// and FIPS-197.
#include "common/Cp1251.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/RsaTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string FromHexForTest(const std::string& Hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < Hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(Hex.substr(i, 2), nullptr, 16));
    return bytes;
}

class CipherCommandTest : public TempDirTest
{};

// Eric Young's first ECB row: the all-zero key enciphers the all-zero block to 4EF997456198DD78.
TEST_F(CipherCommandTest, BlowfishKeyFileBytesAreTheKey)
{
    const std::string key = Write("key", std::string(8, '\0'));
    const std::string input = Write("plain", std::string(8, '\0'));
    const auto r = RunCliWith({"blowfish", "encrypt", "--key-file", key, input, Path("cipher")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Out.empty() && r.Err.empty());
    const std::string cipher = Read(Path("cipher"));
    ASSERT_EQ(cipher.size(), 16u);
    EXPECT_EQ(cipher.substr(0, 8), "\x4E\xF9\x97\x45\x61\x98\xDD\x78");
}

// A typed key is converted to Windows-1251 bytes; a key file may end in one line break.
TEST_F(CipherCommandTest, TypedKeyAndKeyFileAgree)
{
    const std::string input = Write("plain", "Привіт, світе! A file of a few blocks.");
    ASSERT_EQ(RunCliWith({"blowfish", "encrypt", "--key", "ключ Ґ", input, Path("typed")}).Status, 0);
    for (const char* end : {"", "\n", "\r\n"}) {
        const std::string key = Write("key", Utf8ToCp1251("ключ Ґ") + end);
        ASSERT_EQ(RunCliWith({"blowfish", "encrypt", "--key-file", key, input, Path("fromfile")}).Status, 0);
        EXPECT_EQ(Read(Path("fromfile")), Read(Path("typed"))) << "ending " << end;
    }
    const auto back = RunCliWith({"blowfish", "decrypt", "--key", "ключ Ґ", Path("typed"), Path("back")});
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(Read(Path("back")), Read(input));
}

struct TAesCase
{
    std::vector<std::string> SizeArgs;
    std::size_t KeyLength;
    const char* Out;
};

// FIPS-197 Appendix C: key bytes 00 01 02 ..., plain block 00 11 22 ... ff. Without --key-size the
// key is 192 bits, as the window starts.
TEST_F(CipherCommandTest, RijndaelKeySizes)
{
    const TAesCase cases[] = {
        {{"--key-size", "128"}, 16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {{"--key-size", "192"}, 24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {{}, 24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {{"--key-size", "256"}, 32, "8ea2b7ca516745bfeafc49904b496089"},
    };
    const std::string input = Write("plain", FromHexForTest("00112233445566778899aabbccddeeff"));
    for (const TAesCase& c : cases) {
        std::string key;
        for (std::size_t i = 0; i < c.KeyLength; ++i)
            key += static_cast<char>(i);
        std::vector<std::string> args = {"rijndael", "encrypt", "--key-file", Write("key", key)};
        args.insert(args.end(), c.SizeArgs.begin(), c.SizeArgs.end());
        args.insert(args.end(), {input, Path("cipher")});
        const auto r = RunCliWith(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        const std::string cipher = Read(Path("cipher"));
        ASSERT_EQ(cipher.size(), 32u);
        EXPECT_EQ(cipher.substr(0, 16), FromHexForTest(c.Out)) << c.KeyLength << "-byte key";
        args[1] = "decrypt";
        args.back() = Path("back");
        args[args.size() - 2] = Path("cipher");
        ASSERT_EQ(RunCliWith(args).Status, 0);
        EXPECT_EQ(Read(Path("back")), Read(input));
    }
}

struct TFailureCase
{
    const char* Name;
    std::vector<std::string> Args; // "@x" is the scratch file x
    int Status;
    const char* Err; // the whole of standard error, or nullptr when only the status matters
};

TEST_F(CipherCommandTest, FailuresAndTheirStatuses)
{
    Write("plain", "some plain text");
    ASSERT_EQ(RunCliWith({"blowfish", "encrypt", "--key", "right", Path("plain"), Path("cipher")}).Status, 0);
    const TFailureCase cases[] = {
        {"WrongKey",
         {"blowfish", "decrypt", "--key", "wrong", "@cipher", "@wrong"},
         1,
         "vexilock-cli: Blowfish: Wrong key or damaged input\n"},
        {"LongKey",
         {"blowfish", "encrypt", "--key", std::string(57, 'k'), "@plain", "@out"},
         1,
         "vexilock-cli: Blowfish: Key must be between 1 and 56 bytes\n"},
        {"MissingInput",
         {"blowfish", "encrypt", "--key", "k", "@missing", "@out"},
         1,
         "vexilock-cli: Blowfish: Input file not found: No such file or directory\n"},
        {"SameFile",
         {"blowfish", "encrypt", "--key", "k", "@plain", "@./plain"},
         1,
         "vexilock-cli: Blowfish: Input and output are the same file\n"},
        {"NotWholeBlocks",
         {"blowfish", "decrypt", "--key", "k", "@plain", "@out"},
         1,
         "vexilock-cli: Blowfish: Input is not a whole number of 8-byte blocks\n"},
        {"NoKey",
         {"blowfish", "encrypt", "@plain", "@out"},
         2,
         "vexilock-cli: give either --key TEXT or --key-file FILE\n"},
        {"BothKeys", {"blowfish", "encrypt", "--key", "k", "--key-file", "@plain", "@plain", "@out"}, 2, nullptr},
        {"NoOutput", {"blowfish", "encrypt", "--key", "k", "@plain"}, 2, nullptr},
        {"NoAction", {"blowfish", "--key", "k", "@plain", "@out"}, 2, nullptr},
        {"RijndaelNotWholeBlocks",
         {"rijndael", "decrypt", "--key", "right", "@plain", "@out"},
         1,
         "vexilock-cli: Rijndael: Input is not a whole number of 16-byte blocks\n"},
        {"RijndaelLongKey",
         {"rijndael", "encrypt", "--key", std::string(256, 'k'), "@plain", "@out"},
         1,
         "vexilock-cli: Rijndael: Key must be between 1 and 255 bytes\n"},
        {"RijndaelKeySize", {"rijndael", "encrypt", "--key", "k", "--key-size", "64", "@plain", "@out"}, 2, nullptr},
        {"BlowfishKeySize", {"blowfish", "encrypt", "--key", "k", "--key-size", "128", "@plain", "@out"}, 2, nullptr},
        {"KeyOutsideCp1251", {"blowfish", "encrypt", "--key", "ключ ∑", "@plain", "@out"}, 2, nullptr},
    };
    for (const TFailureCase& c : cases) {
        std::vector<std::string> args;
        for (const std::string& a : c.Args)
            args.push_back(a.starts_with('@') ? Path(a.substr(1)) : a);
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, c.Status) << c.Name << ": " << r.Err;
        if (c.Err) {
            EXPECT_EQ(r.Err, c.Err) << c.Name;
        }
    }
    EXPECT_EQ(Read(Path("plain")), "some plain text");
    EXPECT_FALSE(fs::exists(Path("out")));
    EXPECT_FALSE(fs::exists(Path("wrong"))) << "a wrong key's decryption never appears";
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// The read end of a pipe that already holds Bytes, its writer gone: what a shell's <(printf ...) hands
// a command, by its /dev/fd name.
class TFilledPipe
{
public:
    explicit TFilledPipe(const std::string& Bytes)
    {
        if (::pipe2(m_ends, O_CLOEXEC) != 0 ||
            ::write(m_ends[1], Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
            ADD_FAILURE() << "no pipe holding " << Bytes.size() << " bytes";
        ::close(m_ends[1]);
    }
    ~TFilledPipe() { ::close(m_ends[0]); }
    TFilledPipe(const TFilledPipe&) = delete;
    TFilledPipe& operator=(const TFilledPipe&) = delete;

    [[nodiscard]] std::string Name() const { return "/dev/fd/" + std::to_string(m_ends[0]); }

private:
    int m_ends[2] = {-1, -1};
};

// Runs Args while another thread writes Bytes into the FIFO Fifo, whose open waits for the reader.
TCliResult RunWithFifoWriter(const std::string& Fifo, const std::string& Bytes, const std::vector<std::string>& Args)
{
    std::thread writer([&] {
        const int fd = ::open(Fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0 && ::write(fd, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
            ADD_FAILURE() << "the writer could not write the FIFO";
        ::close(fd);
    });
    const TCliResult result = RunCliWith(Args);
    // A run that never opened the FIFO leaves the writer waiting: a reader of the test's own frees it.
    const int unblock = ::open(Fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    ::close(unblock);
    return result;
}

// --key keeps the key in the process list for every user to read; a key file that is standard input,
// a named FIFO or a pipe as <(pass show ...) gives it keeps it out, and is read once, with the
// bound a key file has: one longer than any key is refused from its first bytes.
TEST_F(CipherCommandTest, KeyFilesMayBeStandardInputFifosAndPipes)
{
    const std::string input = Write("plain", "a text whose key never shows in the process list");
    ASSERT_EQ(RunCliWith({"blowfish", "encrypt", "--key", "ключ", input, Path("typed")}).Status, 0);
    const std::string key = Utf8ToCp1251("ключ") + "\n";
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const std::vector<std::string> fromFifo = {"blowfish", "encrypt", "--key-file", Path("fifo"), input, Path("out")};

    const auto viaStandardInput = RunCliWith({"blowfish", "encrypt", "--key-file", "-", input, Path("out")}, key);
    EXPECT_EQ(viaStandardInput.Status, 0) << viaStandardInput.Err;
    EXPECT_EQ(Read(Path("out")), Read(Path("typed")));
    fs::remove(Path("out"));
    const auto viaFifo = RunWithFifoWriter(Path("fifo"), key, fromFifo);
    EXPECT_EQ(viaFifo.Status, 0) << viaFifo.Err;
    EXPECT_EQ(Read(Path("out")), Read(Path("typed")));
    fs::remove(Path("out"));
    const TFilledPipe pipe(key);
    const auto viaPipe = RunCliWith({"blowfish", "encrypt", "--key-file", pipe.Name(), input, Path("out")});
    EXPECT_EQ(viaPipe.Status, 0) << viaPipe.Err;
    EXPECT_EQ(Read(Path("out")), Read(Path("typed")));
    fs::remove(Path("out"));

    // An RSA key file is a key file too.
    const TFilledPipe publicKey(FixedKeys(kb0512).Public);
    const auto encrypted = RunCliWith({"rsa", "encrypt", "--public", publicKey.Name(), input});
    ASSERT_EQ(encrypted.Status, 0) << encrypted.Err;
    const TFilledPipe privateKey(FixedKeys(kb0512).Private);
    EXPECT_EQ(RunCliWith({"rsa", "decrypt", "--private", privateKey.Name()}, encrypted.Out).Out, Read(input));

    const TFilledPipe longKey(std::string(60000, 'k'));
    const auto oversized = RunCliWith({"blowfish", "encrypt", "--key-file", longKey.Name(), input, Path("out")});
    EXPECT_EQ(oversized.Status, 1);
    EXPECT_EQ(oversized.Err, "vexilock-cli: Blowfish: Key must be between 1 and 56 bytes\n");
    EXPECT_FALSE(fs::exists(Path("out")));
    // Each command's help says so where the key is given.
    for (const char* cipher : {"blowfish", "rijndael"})
        for (const char* action : {"encrypt", "decrypt"})
            EXPECT_NE(RunCliWith({cipher, action, "--help"}).Out.find("prefer --key-file"), std::string::npos)
                << cipher << " " << action;
}

} // namespace
