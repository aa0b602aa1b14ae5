// `vexilock-cli hash` with several types from one read (--algo A,B, --all, --tag), --recursive,
// --progress and --identify. Every digest of --all is checked against a run of that type alone.
#include "cli/ProgressLine.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Labels()
{
    return LinesOf(RunCliWith({"hash", "--list"}).Out);
}

class HashSeveralTypesTest : public TempDirTest
{
protected:
    // The distinct messages of the vector table ("Msg = text" and "In = hex" lines), each as a file.
    std::vector<std::string> VectorFiles() const
    {
        std::ifstream table(VX_HASH_VECTORS);
        std::vector<std::string> messages;
        for (std::string line; std::getline(table, line);) {
            std::string message;
            if (line.starts_with("Msg = ") || line == "Msg =")
                message = line.size() > 6 ? line.substr(6) : "";
            else if (line.starts_with("In = "))
                for (std::size_t i = 5; i + 1 < line.size(); i += 2)
                    message += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
            else
                continue;
            if (std::ranges::find(messages, message) == messages.end())
                messages.push_back(message);
        }
        std::vector<std::string> files;
        for (std::size_t i = 0; i < messages.size(); ++i)
            files.push_back(Write("v" + std::to_string(i), messages[i]));
        return files;
    }
};

// --all gives, file by file, the 21 digests in the window's order, each the digest its type alone gives.
TEST_F(HashSeveralTypesTest, AllEqualsTheTwentyOneSingleRuns)
{
    std::vector<std::string> files = VectorFiles();
    std::string big(12 * 1024 * 1024 + 12345, '\0'); // past the size where the types share out among threads
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 1000);
    files.push_back(Write("big", big));
    ASSERT_GT(files.size(), 20u);

    std::vector<std::string> args{"hash", "--all"};
    args.insert(args.end(), files.begin(), files.end());
    const TCliResult all = RunCliWith(args);
    ASSERT_EQ(all.Status, 0) << all.Err;
    const std::vector<std::string> lines = LinesOf(all.Out);
    const std::vector<std::string> labels = Labels();
    ASSERT_EQ(labels.size(), 21u);
    ASSERT_EQ(lines.size(), 21 * files.size());
    for (std::size_t t = 0; t < labels.size(); ++t) {
        args = {"hash", "--algo", labels[t]};
        args.insert(args.end(), files.begin(), files.end());
        const std::vector<std::string> single = LinesOf(RunCliWith(args).Out);
        ASSERT_EQ(single.size(), files.size());
        for (std::size_t f = 0; f < files.size(); ++f) {
            const std::string digest = single[f].substr(0, single[f].find(' '));
            EXPECT_EQ(lines[f * 21 + t], labels[t] + " (" + files[f] + ") = " + digest);
        }
    }
}

struct TFormCase
{
    std::vector<std::string> Args;
    std::string Out;
};

TEST_F(HashSeveralTypesTest, TagLinesInTheWindowsOrder)
{
    const std::string abc = Write("abc", "abc"), odd = Write("a\\b", "abc");
    const std::string md5 = "900150983cd24fb0d6963f7d28e17f72", crc = "c2412435";
    const TFormCase cases[] = {
        // Named in any order and letter case, a type named twice once, always in the window's order.
        {{"--algo", "crc32B,md5,MD5", abc}, "MD5 (" + abc + ") = " + md5 + "\nCRC32b (" + abc + ") = " + crc + "\n"},
        {{"--algo", "md5", "--tag", abc, "-"}, "MD5 (" + abc + ") = " + md5 + "\nMD5 (-) = " + md5 + "\n"},
        {{"--algo", "MD5,CRC32b", "--text", "abc"}, "MD5 = " + md5 + "\nCRC32b = " + crc + "\n"},
        {{"--algo", "md5", "--tag", "--text", "abc"}, "MD5 = " + md5 + "\n"},
        {{"--algo", "md5", "--tag", odd}, "\\MD5 (" + Path("a\\\\b") + ") = " + md5 + "\n"},
        // Passes go to the types that take them; the others ignore them.
        {{"--algo", "md5,tiger128", "--passes", "4", "--text", "abc"},
         "MD5 = " + md5 + "\nTIGER128 = 25285ffcc8838853fdf4bd668e019902\n"},
    };
    for (const TFormCase& c : cases) {
        std::vector<std::string> args{"hash"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliResult r = RunCliWith(args, "abc");
        EXPECT_EQ(r.Status, 0) << c.Args[1] << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Out) << c.Args[1];
    }
}

TEST_F(HashSeveralTypesTest, FailuresAndMisuse)
{
    const std::string abc = Write("abc", "abc");
    const TCliResult missing = RunCliWith({"hash", "--algo", "md5,sha1", Path("none"), abc});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err, "vexilock-cli: " + Path("none") + ": Could not open file: No such file or directory\n");
    EXPECT_EQ(LinesOf(missing.Out).size(), 2u); // the file after it is still hashed

    const std::vector<std::vector<std::string>> usage = {
        {"hash", "--algo", "md5,nope", "--text", "a"},
        {"hash", "--algo", "md5,", "--text", "a"},
        {"hash", "--algo", "md5,sha1", "--passes", "4", "--text", "a"}, // none takes passes
        {"hash", "--all", "--passes", "6", "--text", "a"},              // HAVAL stops at 5
        {"hash", "--all", "--algo", "md5", "--text", "a"},
        {"hash", "--all"},
        {"hash", "--identify", "abcd", "--all", "--text", "a"},
        {"hash", "--identify", "abcd", abc, abc},
        {"hash", "--identify", "abcd"},
        {"hash", "--identify", "0x1234", "--text", "a"},
    };
    for (const std::vector<std::string>& args : usage)
        EXPECT_EQ(RunCliWith(args).Status, 2) << args[1] << " " << args[2];
}

TEST_F(HashSeveralTypesTest, RecursiveInAStableOrderWithoutFollowingDirectoryLinks)
{
    fs::create_directories(m_dir / "t" / "b");
    fs::create_directories(m_dir / "t" / "a");
    Write("t/b/x", "1");
    Write("t/a/y", "2");
    Write("t/Z", "3");
    fs::create_directory_symlink("..", m_dir / "t" / "a" / "up");
    fs::create_symlink(m_dir / "t" / "Z", m_dir / "t" / "link");
    const std::string t = Path("t");
    const TCliResult r = RunCliWith({"hash", "-r", "--algo", "crc32b", t + "/", Path("t/Z")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "9b8ed26d  " + t + "/Z\n" + "0dbed51a  " + t + "/a/y\n" + "b7efdc83  " + t + "/b/x\n" +
                         "9b8ed26d  " + t + "/link\n" + "9b8ed26d  " + t + "/Z\n");
    // Without -r a directory is a file that cannot be opened.
    EXPECT_EQ(RunCliWith({"hash", "--algo", "md5", t}).Status, 1);
}

struct TIdentifyCase
{
    std::vector<std::string> Args;
    int Status;
    std::string Out;
};

TEST_F(HashSeveralTypesTest, IdentifyNamesEveryTypeThatGivesTheDigest)
{
    const std::string abc = Write("abc", "abc");
    const TIdentifyCase cases[] = {
        {{"900150983CD24FB0D6963F7D28E17F72", abc}, 0, "MD5\n"},
        {{"90:01:50:98:3c:d2:4f:b0 d6:96:3f:7d:28:e1:7f:72", "--text", "abc"}, 0, "MD5\n"},
        {{"352441C2", "-"}, 0, "CRC32b, byte order of other tools\n"}, // as rhash and SFV print it
        {{"2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93", abc}, 0, "TIGER192, byte order of other tools\n"},
        {{"25285ffcc8838853fdf4bd668e019902", abc}, 0, "TIGER128, 4 passes\n"},
        {{"900150983cd24fb0d6963f7d28e17f73", abc}, 1, ""},
        {{"12345", abc}, 1, ""}, // no type is five digits long
    };
    for (const TIdentifyCase& c : cases) {
        std::vector<std::string> args{"hash", "--identify"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliResult r = RunCliWith(args, "abc");
        EXPECT_EQ(r.Status, c.Status) << c.Args[0] << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Out) << c.Args[0];
        EXPECT_EQ(r.Err.empty(), c.Status == 0) << c.Args[0];
    }
}

// On a terminal one line is redrawn and wiped at the end; the digests on standard output never change.
TEST_F(HashSeveralTypesTest, ProgressGoesToStandardErrorOnly)
{
    std::ostringstream err;
    {
        TProgressLine line(err, true, "big.iso");
        const TProgressCallback onProgress = line.Callback();
        ::usleep(20000);
        onProgress({512 * 1024 * 1024ull, 1024 * 1024 * 1024ull});
    }
    const std::string drawn = err.str();
    EXPECT_TRUE(drawn.starts_with("\rbig.iso: 512.0 MiB of 1.0 GiB (50%), ")) << drawn;
    EXPECT_NE(drawn.find(" left"), std::string::npos) << drawn;
    EXPECT_TRUE(drawn.ends_with(" \r")) << drawn;

    const std::string abc = Write("abc", "abc");
    const TCliResult r = RunCliWith({"hash", "--algo", "md5", "--progress", abc});
    EXPECT_EQ(r.Out, "900150983cd24fb0d6963f7d28e17f72  " + abc + "\n");
    EXPECT_EQ(r.Status, 0);
}

} // namespace
