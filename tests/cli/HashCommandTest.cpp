// `vexilock-cli hash`: digests of texts, files and standard input, names in any letter case,
// passes, the list, the self-test, failures that leave the other files printed, kernel files whose
// size says nothing true, and what -r passes over.
// Expected digests come from RFC 1321 A.5, FIPS 180-2, the hashing window's own vectors and
// tests/data (tiger_reference.py).
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HashCommandTest : public TempDirTest
{};

struct TTextCase
{
    std::vector<std::string> Args;
    const char* Digest;
};

TEST_F(HashCommandTest, TextDigestsInAnyLetterCaseAndWithPasses)
{
    const TTextCase cases[] = {
        {{"--algo", "MD5", "--text", "abc"}, "900150983cd24fb0d6963f7d28e17f72"},
        {{"--algo", "md5", "--text", "abc"}, "900150983cd24fb0d6963f7d28e17f72"},
        {{"--algo", "sha1", "--text", "abc"}, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {{"--algo", "ripe-md160", "--text", ""}, "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        // The window's opening text, as its Windows-1251 bytes D2 E5 EA F1 F2.
        {{"--algo", "MD2", "--text", "Текст"}, "f7b41e4a3a0e43d7f94c8882af31db76"},
        {{"--algo", "HAVAL224", "--passes", "4", "--text", "0123456789"},
         "144cb2de11f05df7c356282a3b485796da653f6b702868c7dcf4ae76"},
        {{"--algo", "haval192", "--passes", "4", "--text", "HAVAL"},
         "74aa31182ff09bcce453a7f71b5a7c5e80872fa90cd93ae4"},
        {{"--algo", "HAVAL128", "--text", ""}, "1bdc556b29ad02ec09af8c66477f2a87"},
        {{"--algo", "Tiger128", "--passes", "4", "--text", "abc"}, "25285ffcc8838853fdf4bd668e019902"},
        {{"--algo", "TIGER192", "--text", "abc"}, "f258c1e88414ab2a527ab541ffc5b8bf935f7b951c132951"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"hash"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 0) << c.Args[1] << ": " << r.Err;
        EXPECT_EQ(r.Out, std::string(c.Digest) + "\n") << c.Args[1];
    }
}

TEST_F(HashCommandTest, FilesAndStandardInputAsCoreutilsPrintThem)
{
    const std::string abc = Write("abc", "abc"), empty = Write("empty", "");
    const auto r = RunCliWith({"hash", "--algo", "MD5", abc, "-", empty}, "abc");
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "900150983cd24fb0d6963f7d28e17f72  " + abc + "\n" + "900150983cd24fb0d6963f7d28e17f72  -\n" +
                         "d41d8cd98f00b204e9800998ecf8427e  " + empty + "\n");
    EXPECT_EQ(r.Err, "");
}

// A name with a line break, a carriage return or a backslash is escaped as coreutils escape it, the
// line then starting with a backslash, so that no name can forge a line of its own.
TEST_F(HashCommandTest, NamesThatCouldForgeALineAreEscaped)
{
    const std::string forged = Write("a\n900150983cd24fb0d6963f7d28e17f72  b", "abc");
    const std::string returns = Write("c\rd", "abc"), backslash = Write("e\\f", "abc");
    const auto r = RunCliWith({"hash", "--algo", "MD5", forged, returns, backslash});
    const std::string digest = "900150983cd24fb0d6963f7d28e17f72  ";
    EXPECT_EQ(r.Out, "\\" + digest + Path("a\\n900150983cd24fb0d6963f7d28e17f72  b") + "\n" + //
                         "\\" + digest + Path("c\\rd") + "\n" + "\\" + digest + Path("e\\\\f") + "\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
    // The boundaries: the last usable number of passes of each family still hashes.
    EXPECT_EQ(RunCliWith({"hash", "--algo", "Tiger192", "--passes", "16", "--text", "a"}).Status, 0);
    EXPECT_EQ(RunCliWith({"hash", "--algo", "HAVAL160", "--passes", "5", "--text", "a"}).Status, 0);
}

TEST_F(HashCommandTest, StandardInputLongerThanABlock)
{
    // 1,000,000 "a": FIPS 180-2 gives 34aa973cd4c4daa4f61eeb2bdbad27316534016f for SHA-1.
    const auto r = RunCliWith({"hash", "--algo", "SHA1", "-"}, std::string(1'000'000, 'a'));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "34aa973cd4c4daa4f61eeb2bdbad27316534016f  -\n");
}

TEST_F(HashCommandTest, FailedFileIsReportedAndTheOthersStillPrint)
{
    const std::string abc = Write("abc", "abc"), missing = (m_dir / "missing").string();
    const auto r = RunCliWith({"hash", "--algo", "sha1", missing, abc, m_dir.string()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "a9993e364706816aba3e25717850c26c9cd0d89d  " + abc + "\n");
    EXPECT_EQ(r.Err, "vexilock-cli: " + missing + ": Could not open file: No such file or directory\n" +
                         "vexilock-cli: " + m_dir.string() + ": Could not open file: Is a directory\n");
}

// /proc files say they hold 0 bytes and sysfs files a page: each gives the digest md5sum gives, alone,
// among several types, and for --identify.
TEST_F(HashCommandTest, KernelFilesGiveWhatMd5sumGives)
{
    if (!HaveTool("md5sum"))
        GTEST_SKIP() << "md5sum is not installed";
    std::vector<std::string> files = {"/proc/version"};
    const std::string sysfs = "/sys/devices/system/cpu/online";
    if (fs::is_regular_file(sysfs) && fs::file_size(sysfs) > Read(sysfs).size())
        files.push_back(sysfs);
    for (const std::string& file : files) {
        const TCliResult theirs = RunShell("md5sum " + ShellQuoted(file));
        ASSERT_EQ(theirs.Status, 0) << theirs.Err;
        const std::string digest = theirs.Out.substr(0, 32);
        ASSERT_NE(digest, "d41d8cd98f00b204e9800998ecf8427e") << file << " read as empty";
        auto r = RunCliWith({"hash", "--algo", "md5", file});
        EXPECT_EQ(r.Out, theirs.Out);
        EXPECT_EQ(r.Status, 0) << r.Err;
        r = RunCliWith({"hash", "--algo", "sha1,md5,tiger192", file});
        EXPECT_NE(r.Out.find("MD5 (" + file + ") = " + digest + "\n"), std::string::npos) << r.Out;
        EXPECT_EQ(r.Status, 0) << r.Err;
        r = RunCliWith({"hash", "--identify", digest, file});
        EXPECT_EQ(r.Out, "MD5\n") << file;
        EXPECT_EQ(r.Status, 0) << r.Err;
    }
}

// -r hashes every regular file under a directory and passes over the rest (a FIFO, links to nothing, a
// loop of links, a link to a directory), naming each only with --warn; the exit status is untouched.
// Named on the command line, the same entries are still files that cannot be hashed.
TEST_F(HashCommandTest, RecursivePassesOverWhatIsNoRegularFile)
{
    fs::create_directories(m_dir / "t" / "d");
    const std::string t = Path("t");
    Write("t/a", "abc");
    Write("t/d/b", "abc");
    ASSERT_EQ(::mkfifo(Path("t/fifo").c_str(), 0600), 0);
    fs::create_symlink(m_dir / "t" / "nowhere", m_dir / "t" / "dangling");
    fs::create_symlink("loop2", m_dir / "t" / "loop1");
    fs::create_symlink("loop1", m_dir / "t" / "loop2");
    fs::create_symlink("fifo", m_dir / "t" / "to-fifo");
    fs::create_symlink("a", m_dir / "t" / "to-a");
    fs::create_directory_symlink("d", m_dir / "t" / "to-d");
    const std::string abc = "900150983cd24fb0d6963f7d28e17f72  ";
    const std::string hashed = abc + t + "/a\n" + abc + t + "/d/b\n" + abc + t + "/to-a\n";

    auto r = RunCliWith({"hash", "-r", "--algo", "md5", t});
    EXPECT_EQ(r.Out, hashed);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Status, 0);
    r = RunCliWith({"hash", "-r", "--warn", "--algo", "md5", t});
    EXPECT_EQ(r.Out, hashed);
    EXPECT_EQ(r.Err, "vexilock-cli: " + t + "/dangling: passed over: a link to nothing\n" +     //
                         "vexilock-cli: " + t + "/fifo: passed over: not a regular file\n" +    //
                         "vexilock-cli: " + t + "/loop1: passed over: a loop of links\n" +      //
                         "vexilock-cli: " + t + "/loop2: passed over: a loop of links\n" +      //
                         "vexilock-cli: " + t + "/to-d: passed over: a link to a directory\n" + //
                         "vexilock-cli: " + t + "/to-fifo: passed over: not a regular file\n");
    EXPECT_EQ(r.Status, 0);

    const struct
    {
        const char* Name;
        const char* Reason;
    } named[] = {
        {"fifo", "Could not open file: Not a regular file"},
        {"dangling", "Could not open file: No such file or directory"},
        {"loop1", "Could not open file: Too many levels of symbolic links"},
    };
    for (const auto& n : named) {
        const std::string path = t + "/" + n.Name;
        r = RunCliWith({"hash", "-r", "--warn", "--algo", "md5", path, t + "/a"});
        EXPECT_EQ(r.Out, abc + t + "/a\n") << n.Name;
        EXPECT_EQ(r.Err, "vexilock-cli: " + path + ": " + n.Reason + "\n");
        EXPECT_EQ(r.Status, 1) << n.Name;
    }
    // --warn says what -r passes over, and nothing without it.
    EXPECT_EQ(RunCliWith({"hash", "--warn", "--algo", "md5", t + "/a"}).Status, 2);
}

TEST_F(HashCommandTest, UsageErrorsExitWithTwo)
{
    const std::string abc = Write("abc", "abc");
    const std::vector<std::string> wrong[] = {
        {"hash", "--algo", "MD6", "--text", "abc"},                // no such type
        {"hash", "--algo", "HAVAL 224", "--text", "abc"},          // labels match whole
        {"hash", "--algo", "MD5", "--passes", "4", "--text", "a"}, // MD5 takes no passes
        {"hash", "--algo", "MD5", "--text", "✓"},                  // no Windows-1251 byte
        {"hash", "--algo", "MD5"},                                 // nothing to hash
        {"hash", "--algo", "MD5", "--text", "a", abc},             // both a text and a file
        {"hash", "--text", "a"},                                   // no type
        {"hash", "--list", "--algo", "MD5"},
        {"hash", "--list", "--self-test"},
        {"hash", "--algo", "HAVAL128", "--passes", "x", "--text", "a"},
        // Passes outside what the type honours: HAVAL 3 to 5, Tiger 1 to 16.
        {"hash", "--algo", "HAVAL128", "--passes", "2", "--text", "a"},
        {"hash", "--algo", "HAVAL256", "--passes", "6", "--text", "a"},
        {"hash", "--algo", "Tiger192", "--passes", "0", "--text", "a"},
        {"hash", "--algo", "Tiger192", "--passes", "17", "--text", "a"},
        {"hash", "--algo", "Tiger192", "--passes", "2147483647", "--text", "a"},
    };
    for (const auto& args : wrong) {
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 2) << args[1] << " " << (args.size() > 2 ? args[2] : "");
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err, "");
    }
}

TEST_F(HashCommandTest, ListPrintsTheWindowsLabelsInItsOrder)
{
    const auto r = RunCliWith({"hash", "--list"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "MD2\nMD4\nMD5\nSHA1\nSHA256\nSHA384\nSHA512\nHAVAL128\nHAVAL160\nHAVAL192\nHAVAl224\n"
                     "HAVAL256\nGOST\nTIGER128\nTIGER160\nTIGER192\nRIPE-MD128\nRIPE-MD160\nCRC32\nCRC32b\nAdler32\n");
}

TEST_F(HashCommandTest, SelfTestPrintsOk)
{
    const auto r = RunCliWith({"hash", "--self-test"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "ok\n");
}

} // namespace
