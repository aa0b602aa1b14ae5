// Whole-file reading and writing: bytes kept exactly, and every failure reported with the file's name.
#include "common/Exception.h"
#include "common/WholeFileText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

class WholeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vx_wholefile_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // The message of the Exception that Action throws, or "" when it throws none.
    template <class Action>
    static std::string FailureOf(Action action)
    {
        try {
            action();
        } catch (const Exception& e) {
            return e.what();
        }
        return "";
    }

    fs::path m_dir;
};

TEST_F(WholeFileTest, WritesAndReadsEveryByteUnchanged)
{
    std::string bytes;
    for (int i = 0; i < 256 * 600; ++i) // more than one read buffer, every byte value, CR and LF included
        bytes += static_cast<char>(i % 251);
    WriteWholeFile(Path("all.bin"), bytes);
    EXPECT_EQ(fs::file_size(Path("all.bin")), bytes.size());
    EXPECT_EQ(ReadWholeFile(Path("all.bin")), bytes);
}

TEST_F(WholeFileTest, WritingTruncatesAndEmptyStaysEmpty)
{
    WriteWholeFile(Path("t.txt"), "a longer first content");
    WriteWholeFile(Path("t.txt"), "");
    EXPECT_EQ(fs::file_size(Path("t.txt")), 0u);
    EXPECT_EQ(ReadWholeFile(Path("t.txt")), "");
}

// A private key is readable by its owner only, even where a file that others could read stood before;
// any other content keeps the permissions its file had.
TEST_F(WholeFileTest, OwnerOnlyFilesAreForTheirOwnerWhateverStoodThere)
{
    constexpr fs::perms kOwner = fs::perms::owner_read | fs::perms::owner_write;
    constexpr fs::perms kShared = kOwner | fs::perms::group_read | fs::perms::others_read;
    WriteWholeFile(Path("private.txt"), "secret", TNewFileAccess::OwnerOnly);
    EXPECT_EQ(fs::status(Path("private.txt")).permissions() & fs::perms::all, kOwner);
    EXPECT_EQ(ReadWholeFile(Path("private.txt")), "secret");

    WriteWholeFile(Path("was-shared.txt"), "");
    fs::permissions(Path("was-shared.txt"), kShared);
    WriteWholeFile(Path("was-shared.txt"), "secret", TNewFileAccess::OwnerOnly);
    EXPECT_EQ(fs::status(Path("was-shared.txt")).permissions() & fs::perms::all, kOwner);

    WriteWholeFile(Path("public.txt"), "");
    fs::permissions(Path("public.txt"), kShared | fs::perms::group_write);
    WriteWholeFile(Path("public.txt"), "public key");
    EXPECT_EQ(fs::status(Path("public.txt")).permissions() & fs::perms::all, kShared | fs::perms::group_write);
}

TEST_F(WholeFileTest, ReadFailuresNameTheFileAndTheReason)
{
    EXPECT_EQ(FailureOf([&] { ReadWholeFile(Path("missing.txt")); }),
              "Cannot open file \"" + Path("missing.txt") + "\": No such file or directory");
    EXPECT_EQ(FailureOf([&] { ReadWholeFile(m_dir.string()); }),
              "Cannot open file \"" + m_dir.string() + "\": Is a directory");
    // Refused at once: a FIFO that no writer opens would block the open, and /dev/zero never ends.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const std::string& name : {Path("fifo"), std::string("/dev/zero")})
        EXPECT_EQ(FailureOf([&] { ReadWholeFile(name); }), "Cannot open file \"" + name + "\": Not a regular file");
}

TEST_F(WholeFileTest, WriteFailuresAreNeverReportedAsSuccess)
{
    EXPECT_EQ(FailureOf([&] { WriteWholeFile(Path("no/such/dir.txt"), "x"); }),
              "Cannot create file \"" + Path("no/such/dir.txt") + "\": No such file or directory");
    EXPECT_EQ(FailureOf([] { WriteWholeFile("/dev/full", "key text"); }),
              "Cannot write file \"/dev/full\": No space left on device");
    // A FIFO that no reader has open would block the open for good.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(FailureOf([&] { WriteWholeFile(Path("fifo"), "x"); }),
              "Cannot create file \"" + Path("fifo") + "\": No such device or address");
}

TEST(DropTrailingLineBreakTest, DropsOneLfOrCrLfAndNothingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"key", "key"},
        {"key\n", "key"},
        {"key\r\n", "key"},
        {"key\n\n", "key\n"},
        {"key\r\n\r\n", "key\r\n"},
        {"key\r", "key\r"},
        {"key\n\r", "key\n\r"},
        {"\n", ""},
        {"\r\n", ""},
        {"", ""},
    };
    for (const auto& [text, kept] : cases)
        EXPECT_EQ(DropTrailingLineBreak(text), kept) << "from \"" << text << '"';
}

} // namespace
