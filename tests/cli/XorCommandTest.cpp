// `vexilock-cli xor`: the key text read as the XoR window reads it, files that come back on a second
// run, and failures with the engine's message and status 1, command-line mistakes status 2.
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The fixture body is empty: Write, Read, Path and m_dir, used below, all come from TempDirTest.
class XorCommandTest : public TempDirTest
{};

TEST_F(XorCommandTest, ANegativeKeyInvertsAndASecondRunRestores)
{
    // The length 5 is passed explicitly because the data starts with a NUL byte, where a C-string
    // constructor would stop and give an empty string.
    const std::string input = Write("plain", std::string("\x00\x0f\xf0\xff\x5a", 5));
    // Key -1 flips every bit of every byte, as the expected bytes below show: 0x00 becomes 0xff
    // and 0x5a becomes 0xa5.
    const auto r = RunCliWith({"xor", "--key", "-1", input, Path("inverted")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // A successful run is silent, with nothing on standard output and nothing on standard error.
    EXPECT_TRUE(r.Out.empty() && r.Err.empty());
    EXPECT_EQ(Read(Path("inverted")), std::string("\xff\xf0\x0f\x00\xa5", 5));
    // The --key=VALUE spelling is checked here with a value that starts with '-'. XOR with the
    // same key twice cancels out, so this second run must give back the original bytes.
    ASSERT_EQ(RunCliWith({"xor", "--key=-1", Path("inverted"), Path("back")}).Status, 0);
    EXPECT_EQ(Read(Path("back")), Read(input));
}

TEST_F(XorCommandTest, EveryNotationOfOneNumberGivesOneFile)
{
    const std::string input = Write("plain", "The same bytes under every spelling of 90.");
    // The plain decimal spelling gives the reference file, which every other notation must match
    // byte for byte.
    ASSERT_EQ(RunCliWith({"xor", "--key", "90", input, Path("decimal")}).Status, 0);
    // A sign, leading blanks, the $ and x prefixes, and 0X in either case all name 90. So do 346
    // and -166, which lie 256 above and below it. A trailing blank is refused, as the failure
    // table shows.
    for (const char* key : {"+90", "  90", "$5A", "x5a", "0X5a", "346", "-166"}) {
        const auto r = RunCliWith({"xor", "--key", key, input, Path("other")});
        ASSERT_EQ(r.Status, 0) << key << ": " << r.Err;
        EXPECT_EQ(Read(Path("other")), Read(Path("decimal"))) << key;
    }
}

// One row of the failure table: Name labels any failed expectation, and Status is the exit status
// the run must return.
struct TFailureCase
{
    const char* Name;
    std::vector<std::string> Args; // "@x" is the scratch file x
    int Status;
    std::string Err; // the whole of standard error; "" when only the status matters
};

TEST_F(XorCommandTest, FailuresAndTheirStatuses)
{
    Write("plain", "some plain text");
    const TFailureCase cases[] = {
        {"TrailingBlank",
         {"xor", "--key", "12 ", "@plain", "@out"},
         1,
         "vexilock-cli: '12 ' is not a valid integer value\n"},
        {"EmptyKey", {"xor", "--key", "", "@plain", "@out"}, 1, "vexilock-cli: '' is not a valid integer value\n"},
        {"NotAscii",
         {"xor", "--key", "сім", "@plain", "@out"},
         1,
         "vexilock-cli: 'сім' is not a valid integer value\n"},
        {"MissingInput",
         {"xor", "--key", "1", "@missing", "@none"},
         1,
         "vexilock-cli: Source file not found: \"" + Path("missing") + "\"\n"},
        {"SameFile",
         {"xor", "--key", "1", "@plain", "@./plain"},
         1,
         "vexilock-cli: Source and destination are the same file: \"" + Path("plain") + "\" and \"" + Path("./plain") +
             "\"\n"},
        {"FullDisk",
         {"xor", "--key", "1", "@plain", "/dev/full"},
         1,
         "vexilock-cli: Cannot write file \"/dev/full\": No space left on device\n"},
        {"NoKey", {"xor", "@plain", "@none"}, 2, ""},
        {"NoOutput", {"xor", "--key", "1", "@plain"}, 2, ""},
    };
    // Arguments starting with '@' become paths in the scratch directory, so "@./plain" names the
    // same file as "@plain" under another spelling.
    for (const TFailureCase& c : cases) {
        std::vector<std::string> args;
        for (const std::string& a : c.Args)
            args.push_back(a.starts_with('@') ? Path(a.substr(1)) : a);
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, c.Status) << c.Name << ": " << r.Err;
        // Rows with status 2 are command-line mistakes and leave the message unchecked.
        if (!c.Err.empty()) {
            EXPECT_EQ(r.Err, c.Err) << c.Name;
        }
        // No case, whether refused or failed, prints anything on standard output.
        EXPECT_TRUE(r.Out.empty()) << c.Name;
    }
    // The source must be unchanged after all eight runs, including the one where it was also given
    // as the target.
    EXPECT_EQ(Read(Path("plain")), "some plain text");
    EXPECT_FALSE(fs::exists(Path("out"))) << "a refused key leaves no output";
    // MissingInput and NoKey both aim at "none", and neither may create it.
    EXPECT_FALSE(fs::exists(Path("none")));
    // The run against /dev/full fails during the write itself, and it must still leave no scratch
    // file behind.
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

} // namespace
