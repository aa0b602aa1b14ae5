// `vexilock-cli hash --check`: lists written by sha256sum, md5sum --tag and rhash (--sfv, --bsd) over
// the same files, checked with their matches, mismatches, missing files, malformed lines and escaped
// names; and, where the formats agree, output and exit status held to what coreutils' own -c gives:
// also for tab-separated and very long lines, lists from FIFOs and lists of kernel files.
#include "hash/ChecksumListReader.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// rhash's CRC32 of "abc" (CRC32b in the other byte order) and MD5 of "abc" (RFC 1321).
constexpr const char* kRhashCrc32Abc = "352441c2";
constexpr const char* kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";

class HashCheckTest : public TempDirTest
{
protected:
    static bool Have(const std::string& Tool) { return HaveTool(Tool); }
    static std::string Quoted(const std::string& Word) { return ShellQuoted(Word); }
    static TCliResult Shell(const std::string& Command) { return RunShell(Command); }

    // Files of these names in the scratch directory, each holding its name; their paths.
    std::vector<std::string> Files(const std::vector<std::string>& Names) const
    {
        std::vector<std::string> paths;
        for (const std::string& name : Names)
            paths.push_back(Write(name, name == "abc" ? "abc" : name + " holds this"));
        return paths;
    }

    // A list written by a tool over the paths.
    std::string ListBy(const std::string& Tool, const std::vector<std::string>& Paths, const std::string& List) const
    {
        std::string command = Tool;
        for (const std::string& path : Paths)
            command += " " + Quoted(path);
        const TCliResult written = Shell(command + " >" + Quoted(Path(List)));
        EXPECT_EQ(written.Status, 0) << command << ": " << written.Err;
        return Path(List);
    }

    // The check against the tool's own -c on the same list: the same lines out, the same status, the
    // same messages, apart from the reasons this CLI gives for each line that cannot be read.
    void ExpectSameAsTool(const std::string& Tool, const std::vector<std::string>& Options, const std::string& List)
    {
        std::vector<std::string> args = {"hash", "--check"};
        std::string command = Tool + " --check";
        for (const std::string& option : Options) {
            args.push_back(option);
            command += " " + option;
        }
        args.push_back(List);
        const TCliResult ours = RunCliWith(args);
        const TCliResult theirs = Shell(command + " " + Quoted(List));
        const std::string context = command;
        EXPECT_EQ(ours.Out, theirs.Out) << context;
        EXPECT_EQ(ours.Status, theirs.Status) << context << "\n" << ours.Err;
        std::vector<std::string> ourMessages, theirMessages;
        for (const std::string& line : LinesOf(ours.Err))
            if (!line.starts_with("vexilock-cli: " + List + ": ") || line.ends_with("found") ||
                line.ends_with("verified"))
                ourMessages.push_back(line);
        for (const std::string& line : LinesOf(theirs.Err))
            theirMessages.push_back("vexilock-cli: " + line.substr(line.find(": ") + 2));
        EXPECT_EQ(ourMessages, theirMessages) << context;
    }
};

// Runs a test in its scratch directory, so that lists can name files by relative names (which may start
// with a blank or "*"), and goes back afterwards.
class TWorkingDirectory
{
public:
    explicit TWorkingDirectory(const fs::path& Dir) : m_before(fs::current_path()) { fs::current_path(Dir); }
    TWorkingDirectory(const TWorkingDirectory&) = delete;
    TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;
    ~TWorkingDirectory() { fs::current_path(m_before); }

private:
    fs::path m_before;
};

const std::vector<std::vector<std::string>> kOptionSets = {
    {}, {"--quiet"}, {"--status"}, {"--strict"}, {"--ignore-missing"}, {"--quiet", "--strict", "--ignore-missing"},
};

TEST_F(HashCheckTest, Sha256sumListsGiveWhatSha256sumCheckGives)
{
    if (!Have("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    // A name that needs escaping, a blank in a name, a file that goes missing and one that changes.
    const auto paths = Files({"a.txt", "b c.txt", "n\nl", "gone", "changed"});
    const std::string list = ListBy("sha256sum", paths, "SHA256SUMS");
    fs::remove(Path("gone"));
    Write("changed", "other bytes");
    std::ofstream(list, std::ios::app) << "# a comment\nnot a checksum line\n\n";
    for (const auto& options : kOptionSets)
        ExpectSameAsTool("sha256sum", options, list);
    const auto ours = RunCliWith({"hash", "--check", list});
    EXPECT_NE(ours.Err.find("vexilock-cli: " + list + ": 7: not a checksum line"), std::string::npos) << ours.Err;

    // Every file present and matching, and every file missing.
    const std::string good = ListBy("sha256sum", {paths[0], paths[2]}, "good.sha256");
    const std::string absent = Path("absent.sha256");
    std::ofstream(absent) << std::string(64, '0') << "  " << Path("nothing") << "\n";
    for (const auto& options : kOptionSets) {
        ExpectSameAsTool("sha256sum", options, good);
        ExpectSameAsTool("sha256sum", options, absent);
    }
}

// "DIGEST<TAB>NAME", which coreutils read as well: a tab alone before the name. The first GNU line sets
// the form of the list, so after a tab alone a blank or "*" is the name's own, and a tab alone after
// lines with a marker is a line that cannot be read.
TEST_F(HashCheckTest, TabSeparatedListsGiveWhatSha256sumCheckGives)
{
    if (!Have("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    const TWorkingDirectory here(m_dir);
    const std::vector<std::string> names = {"plain.txt", " lead", "*star", "b c.txt", "gone", "changed"};
    Files(names);
    const std::vector<std::string> marked = LinesOf(Read(ListBy("sha256sum", names, "marked")));
    fs::remove("gone");
    Write("changed", "other bytes");
    // A marked line "DIGEST  NAME" with its two separating bytes as a tab.
    const auto tabbed = [&](std::size_t Index) {
        return marked[Index].substr(0, 64) + "\t" + marked[Index].substr(66);
    };
    std::string allTabbed;
    for (std::size_t i = 0; i < marked.size(); ++i)
        allTabbed += tabbed(i) + "\n";
    const std::string lists[][2] = {
        {"tabbed.sha256", allTabbed},
        {"mixed.sha256", marked[0] + "\n" + tabbed(3) + "\n" + marked[1] + "\n"},
        // After a tab alone, "  lead" names " lead" and " *star" names "*star".
        {"tab-first.sha256",
         tabbed(0) + "\n" + marked[1].substr(0, 64) + "  lead\n" + marked[2].substr(0, 64) + " *star\n"},
    };
    for (const auto& [name, lines] : lists) {
        Write(name, lines);
        for (const auto& options : kOptionSets)
            ExpectSameAsTool("sha256sum", options, name);
    }
    const TCliResult mixed = RunCliWith({"hash", "--check", "mixed.sha256"});
    EXPECT_NE(mixed.Err.find("mixed.sha256: 2: the name follows a tab alone, where the list's earlier lines have two "
                             "spaces or a space and * before it\n"),
              std::string::npos)
        << mixed.Err;
    EXPECT_EQ(RunCliWith({"hash", "--check", "tabbed.sha256"}).Out,
              "plain.txt: OK\n lead: OK\n*star: OK\nb c.txt: OK\ngone: FAILED open or read\nchanged: FAILED\n");
    EXPECT_EQ(RunCliWith({"hash", "--check", "tab-first.sha256"}).Out, "plain.txt: OK\n lead: OK\n*star: OK\n");
}

// Lines of any length a name may give are read as coreutils read them (a name too long to open is a file
// that cannot be read); past a bound far above any name, a line is one that cannot be read.
TEST_F(HashCheckTest, LongLinesGiveWhatSha256sumCheckGives)
{
    if (!Have("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    const TWorkingDirectory here(m_dir);
    const std::vector<std::string> marked = LinesOf(Read(ListBy("sha256sum", Files({"a.txt", "b.txt"}), "marked")));
    const std::string tooLongToOpen = std::string(64, '0') + "  " + std::string(100'000, 'x');
    Write("long.sha256", marked[0] + "\n" + tooLongToOpen + "\n" + marked[1] + "\n");
    for (const auto& options : kOptionSets)
        ExpectSameAsTool("sha256sum", options, "long.sha256");

    Write("longer.sha256", marked[0] + "\n" + std::string(64, '0') + "  " + std::string(kLongestChecksumLine, 'x') +
                               "\n" + marked[1] + "\n");
    const TCliResult r = RunCliWith({"hash", "--check", "longer.sha256"});
    EXPECT_EQ(r.Out, Path("a.txt") + ": OK\n" + Path("b.txt") + ": OK\n");
    EXPECT_EQ(r.Err, "vexilock-cli: longer.sha256: 2: longer than " + std::to_string(kLongestChecksumLine) +
                         " bytes, which no name of a file that can be opened needs\n"
                         "vexilock-cli: WARNING: 1 line is improperly formatted\n");
    EXPECT_EQ(r.Status, 0);
}

// A list from a shell's <(...) or a named FIFO is read once, as it comes, as sha256sum -c reads it.
TEST_F(HashCheckTest, ListsFromProcessSubstitutionAndFifos)
{
    if (!Have("sha256sum") || !Have("bash"))
        GTEST_SKIP() << "sha256sum or bash is not installed";
    const TWorkingDirectory here(m_dir);
    const std::string list = ListBy("sha256sum", Files({"a.txt", "b c.txt"}), "SHA256SUMS");
    const std::string substituted = " --check <(cat " + Quoted(list) + ")";
    const TCliResult theirs = Shell("bash -c " + Quoted("sha256sum" + substituted));
    ASSERT_EQ(theirs.Status, 0) << theirs.Err;
    const TCliResult ours = Shell("bash -c " + Quoted(Quoted(VX_CLI_BINARY) + " hash --algo sha256" + substituted));
    EXPECT_EQ(ours.Out, theirs.Out);
    EXPECT_EQ(ours.Err, "");
    EXPECT_EQ(ours.Status, 0);

    // The writer of a named FIFO starts first and waits for the check to open it.
    ASSERT_EQ(::mkfifo("fifo.sha256", 0600), 0);
    ASSERT_EQ(std::system(("cat " + Quoted(list) + " >fifo.sha256 &").c_str()), 0);
    const TCliResult r = RunCliWith({"hash", "--check", "fifo.sha256"});
    ::close(::open("fifo.sha256", O_RDONLY | O_NONBLOCK)); // lets the writer end, had the check not read it
    EXPECT_EQ(r.Out, theirs.Out);
    EXPECT_EQ(r.Status, 0) << r.Err;
}

// md5sum's list of kernel files, whose sizes say 0 (/proc) or a page (sysfs), checks as md5sum -c checks it.
TEST_F(HashCheckTest, KernelFilesCheckAsMd5sumChecksThem)
{
    if (!Have("md5sum"))
        GTEST_SKIP() << "md5sum is not installed";
    std::vector<std::string> files = {"/proc/version"};
    const std::string sysfs = "/sys/devices/system/cpu/online";
    if (fs::is_regular_file(sysfs) && fs::file_size(sysfs) > Read(sysfs).size())
        files.push_back(sysfs);
    const std::string list = ListBy("md5sum", files, "kernel.md5");
    for (const auto& options : kOptionSets)
        ExpectSameAsTool("md5sum", options, list);
    const TCliResult r = RunCliWith({"hash", "--check", list});
    EXPECT_TRUE(r.Out.starts_with("/proc/version: OK\n")) << r.Out;
    EXPECT_EQ(r.Status, 0) << r.Err;
}

// A backslash alone makes a name escaped, as coreutils' newer releases print it (9.1 escapes only names
// with a line break), and as this CLI's own hash lines escape it.
TEST_F(HashCheckTest, EscapedNamesReadBackAndPrintEscaped)
{
    if (!Have("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    const auto paths = Files({"e\\f", "n\nl", "c\rr"});
    const auto r = RunCliWith({"hash", "--check", ListBy("sha256sum", paths, "list.sha256")});
    EXPECT_EQ(r.Out, "\\" + Path("e\\\\f") + ": OK\n\\" + Path("n\\nl") + ": OK\n\\" + Path("c\\rr") + ": OK\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
    fs::remove(paths[1]);
    EXPECT_NE(RunCliWith({"hash", "--check", Path("list.sha256")}).Err.find(Path("n\\nl") + ": No such file"),
              std::string::npos);
}

TEST_F(HashCheckTest, Md5sumTagListsGiveWhatMd5sumCheckGives)
{
    if (!Have("md5sum"))
        GTEST_SKIP() << "md5sum is not installed";
    const auto paths = Files({"abc", "x (1).txt", "n\nl", "gone", "changed"});
    const std::string list = ListBy("md5sum --tag", paths, "tagged");
    fs::remove(Path("gone"));
    Write("changed", "other bytes");
    std::ofstream(list, std::ios::app) << "MD5 (" << Path("abc") << ") = 900150983cd24fb0d6963f7d28e17f7\n";
    for (const auto& options : kOptionSets)
        ExpectSameAsTool("md5sum", options, list);
    const auto ours = RunCliWith({"hash", "--check", list});
    EXPECT_NE(ours.Err.find("vexilock-cli: " + list + ": 6: MD5 digests have 32 digits, this one 31\n"),
              std::string::npos)
        << ours.Err;
}

TEST_F(HashCheckTest, RhashSfvListsAreCrc32InTheOrderOtherToolsPrint)
{
    if (!Have("rhash"))
        GTEST_SKIP() << "rhash is not installed";
    const auto paths = Files({"abc", "b c.txt", "gone", "changed"});
    const std::string list = ListBy("rhash --sfv", paths, "files.sfv");
    fs::remove(Path("gone"));
    Write("changed", "other bytes");
    const auto r = RunCliWith({"hash", "--check", list});
    EXPECT_EQ(r.Out, Path("abc") + ": OK (CRC32b, byte order of other tools)\n" + Path("b c.txt") +
                         ": OK (CRC32b, byte order of other tools)\n" + Path("gone") + ": FAILED open or read\n" +
                         Path("changed") + ": FAILED\n");
    // rhash's ";" comment lines are no malformed lines.
    EXPECT_EQ(r.Err, "vexilock-cli: " + Path("gone") +
                         ": No such file or directory\n"
                         "vexilock-cli: WARNING: 1 listed file could not be read\n"
                         "vexilock-cli: WARNING: 1 computed checksum did NOT match\n");
    EXPECT_EQ(r.Status, 1);

    const auto quiet = RunCliWith({"hash", "--check", "--quiet", "--ignore-missing", list});
    EXPECT_EQ(quiet.Out, Path("changed") + ": FAILED\n");
    EXPECT_EQ(quiet.Status, 1);
}

// Types rhash has and this library lacks are lines that cannot be read, CRC32C's too, although the
// eight digits after its "=" could end an SFV line.
TEST_F(HashCheckTest, RhashBsdListsWithEveryTypeItSharesAndSomeItDoesNot)
{
    if (!Have("rhash"))
        GTEST_SKIP() << "rhash is not installed";
    const auto paths = Files({"abc"});
    const std::string list = ListBy("rhash --bsd --crc32 --crc32c --md4 --md5 --sha1 --tiger --ripemd160 --gost94 "
                                    "--sha224 --sha256 --sha384 --sha512",
                                    paths, "bsd-list");
    const auto lines = LinesOf(Read(list));
    const auto r = RunCliWith({"hash", "--check", list});
    std::string expectedOut, expectedErr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string tag = lines[i].substr(0, lines[i].find(' '));
        if (tag == "SHA224" || tag == "CRC32C")
            expectedErr += "vexilock-cli: " + list + ": " + std::to_string(i + 1) + ": " + tag +
                           " is not a hash type of this library\n";
        else if (tag == "CRC32")
            expectedOut += paths[0] + ": OK (CRC32b, byte order of other tools)\n";
        else if (tag == "TIGER")
            expectedOut += paths[0] + ": OK (TIGER192, byte order of other tools)\n";
        else
            expectedOut += paths[0] + ": OK\n";
    }
    EXPECT_EQ(r.Out, expectedOut);
    EXPECT_EQ(r.Err, expectedErr + "vexilock-cli: WARNING: 2 lines are improperly formatted\n");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(RunCliWith({"hash", "--check", "--strict", list}).Status, 1);
}

TEST_F(HashCheckTest, UnreadableLinesAreNamedWithTheirNumbersAndWhy)
{
    const std::string abc = Write("abc", "abc");
    const std::string list = Write("mixed.md5", std::string(kMd5Abc) + "  " + abc + "\r\n" +   //
                                                    "\r\n" +                                   // blank, after its CR
                                                    "# comment\n" +                            //
                                                    std::string(kMd5Abc) + " " + abc + "\n" +  // one blank only
                                                    "SHA1 (" + abc + ") = " + kMd5Abc + "\n" + //
                                                    "\\" + kMd5Abc + "  a\\qb\n" +             //
                                                    "CRC32 (" + abc + ") = " + kRhashCrc32Abc);
    const auto r = RunCliWith({"hash", "--check", list});
    EXPECT_EQ(r.Out, abc + ": OK\n" + abc + ": OK (CRC32b, byte order of other tools)\n");
    EXPECT_EQ(r.Err, "vexilock-cli: " + list +
                         ": 4: the digest must be followed by two spaces, a space and *, or a tab, and the name\n"
                         "vexilock-cli: " +
                         list + ": 5: SHA1 digests have 40 digits, this one 32\n" + "vexilock-cli: " + list +
                         ": 6: the name holds a backslash that is not \\\\, \\n or \\r\n"
                         "vexilock-cli: WARNING: 3 lines are improperly formatted\n");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(RunCliWith({"hash", "--check", "--strict", list}).Status, 1);

    // Nothing to check: said even with --status, where the lines' own reasons are not.
    const std::string junk = Write("junk", "junk\n\n# only this\n");
    for (const char* option : {"--quiet", "--status"}) {
        const auto none = RunCliWith({"hash", "--check", option, junk});
        EXPECT_EQ(none.Out, "");
        EXPECT_EQ(none.Status, 1);
        EXPECT_EQ(none.Err.ends_with("vexilock-cli: " + junk + ": no properly formatted checksum lines found\n"), true)
            << none.Err;
        EXPECT_EQ(none.Err.find(": 1: ") == std::string::npos, std::string(option) == "--status") << none.Err;
    }
}

TEST_F(HashCheckTest, UntaggedLinesTakeTheirTypeFromAlgoOrTheListsName)
{
    const std::string abc = Write("abc", "abc");
    const std::string line = std::string(kMd5Abc) + "  " + abc + "\n";
    const std::string plain = Write("plain", line);
    // 32 digits could be six types: guessing would accept a digest of the weakest of them.
    auto r = RunCliWith({"hash", "--check", plain});
    EXPECT_EQ(r.Err, "vexilock-cli: " + plain +
                         ": 1: a digest of 32 digits may be MD2, MD4, MD5, HAVAL128, TIGER128 or RIPE-MD128: name "
                         "the type with --algo\n"
                         "vexilock-cli: " +
                         plain + ": no properly formatted checksum lines found\n");
    EXPECT_EQ(r.Status, 1);
    r = RunCliWith({"hash", "--check", "--algo", "md5", plain});
    EXPECT_EQ(r.Out, abc + ": OK\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(RunCliWith({"hash", "--check", Write("list.MD5", line)}).Status, 0);
    EXPECT_EQ(RunCliWith({"hash", "--check", Write("MD5SUMS", line)}).Status, 0);
    // --algo wins over the list's name.
    r = RunCliWith({"hash", "--check", "--algo", "MD4", Write("other.md5", line)});
    EXPECT_EQ(r.Out, abc + ": FAILED\n");
    EXPECT_EQ(r.Status, 1);
    // A CRC-32 as other tools print it, named by --algo either way.
    const std::string crc = Write("crc", std::string(kRhashCrc32Abc) + "  " + abc + "\n");
    for (const char* algo : {"crc32", "CRC32b"}) {
        r = RunCliWith({"hash", "--check", "--algo", algo, crc});
        EXPECT_EQ(r.Out, abc + ": OK (CRC32b, byte order of other tools)\n") << algo;
        EXPECT_EQ(r.Status, 0) << algo;
    }
}

TEST_F(HashCheckTest, ListsFromStandardInputAndListsThatCannotBeRead)
{
    const std::string abc = Write("abc", "abc");
    const std::string entry = "MD5 (" + abc + ") = " + kMd5Abc + "\n";
    auto r = RunCliWith({"hash", "-c", "-"}, entry + "MD5 (-) = " + kMd5Abc + "\n");
    EXPECT_EQ(r.Out, abc + ": OK\n");
    EXPECT_EQ(r.Err, "vexilock-cli: standard input: 2: names standard input, which holds the list\n"
                     "vexilock-cli: WARNING: 1 line is improperly formatted\n");
    EXPECT_EQ(r.Status, 0);

    // A list that cannot be read fails, and the lists after it are still checked.
    const std::string good = Write("good", entry);
    r = RunCliWith({"hash", "--check", Path("absent"), m_dir.string(), good});
    EXPECT_EQ(r.Out, abc + ": OK\n");
    EXPECT_EQ(r.Err, "vexilock-cli: " + Path("absent") +
                         ": No such file or directory\nvexilock-cli: " + m_dir.string() + ": Is a directory\n");
    EXPECT_EQ(r.Status, 1);

    // A listed file read from standard input when the list is a file.
    r = RunCliWith({"hash", "--check", Write("stdin.md5", std::string(kMd5Abc) + "  -\n")}, "abc");
    EXPECT_EQ(r.Out, "-: OK\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
}

TEST_F(HashCheckTest, UsageErrors)
{
    const std::string list = Write("list", std::string(kMd5Abc) + "  x\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--quiet", "--algo", "md5", list},
        {"--ignore-missing", "--algo", "md5", list},
        {"--check", "--quiet", "--status", list},
        {"--check", "--text", "abc"},
        {"--check", "--passes", "4", "--algo", "haval128", list},
        {"--check", "--list"},
        {"--check", "--algo", "sha224", list},
        {"--check"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"hash"};
        args.insert(args.end(), c.begin(), c.end());
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 2) << c[0] << " " << c[1] << ": " << r.Err;
        EXPECT_EQ(r.Out, "") << c[0];
        EXPECT_FALSE(r.Err.empty()) << c[0];
    }
}

} // namespace
