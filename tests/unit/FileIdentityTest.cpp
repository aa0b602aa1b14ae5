// File identity: names that reach one file are seen as one, whatever their spelling, and so are
// names that would create one file.
#include "common/FileIdentity.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vx_files_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "sub");
        std::ofstream(m_dir / "a.txt") << "a";
        std::ofstream(m_dir / "b.txt") << "a";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(FileIdentityTest, ExistsOnlyForFiles)
{
    EXPECT_TRUE(FileExists(Path("a.txt")));
    EXPECT_FALSE(FileExists(Path("sub")));
    EXPECT_FALSE(FileExists(Path("missing.txt")));
    fs::create_symlink(Path("a.txt"), Path("link"));
    EXPECT_TRUE(FileExists(Path("link")));
}

// Only a name that reaches nothing may be called missing; what is there is named as what it is.
TEST_F(FileIdentityTest, KindTellsAMissingNameFromOneThatIsNoRegularFile)
{
    fs::create_symlink(Path("a.txt"), Path("link"));
    fs::create_symlink(Path("gone"), Path("dangling"));
    fs::create_symlink(Path("loop"), Path("loop"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const struct
    {
        std::string Name;
        TFileKind Kind;
    } cases[] = {
        {Path("a.txt"), TFileKind::Regular},
        {Path("link"), TFileKind::Regular},
        {Path("sub"), TFileKind::Directory},
        {Path("fifo"), TFileKind::Other},
        {"/dev/null", TFileKind::Other},
        {Path("missing.txt"), TFileKind::Missing},
        {Path("dangling"), TFileKind::Missing},
        {Path("a.txt/inside"), TFileKind::Missing},
        {"", TFileKind::Missing},
        {Path("loop"), TFileKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileKind(c.Name), c.Kind) << c.Name;
}

TEST_F(FileIdentityTest, SameFileSeesThroughSpellingsAndLinks)
{
    fs::create_symlink(Path("a.txt"), Path("link"));
    fs::create_hard_link(Path("a.txt"), Path("hard"));
    EXPECT_TRUE(SameFile(Path("a.txt"), Path("a.txt")));
    EXPECT_TRUE(SameFile(Path("a.txt"), Path("sub/../a.txt")));
    EXPECT_TRUE(SameFile(Path("a.txt"), Path("link")));
    EXPECT_TRUE(SameFile(Path("a.txt"), Path("hard")));
    const auto cwd = fs::current_path();
    fs::current_path(m_dir);
    EXPECT_TRUE(SameFile("a.txt", Path("a.txt")));
    fs::current_path(cwd);

    EXPECT_FALSE(SameFile(Path("a.txt"), Path("b.txt"))); // equal contents, two files
    EXPECT_FALSE(SameFile(Path("a.txt"), Path("missing")));
    EXPECT_FALSE(SameFile(Path("missing"), Path("missing")));
}

// Where nothing is yet, two names are one output when, links followed, they give one last name in
// one folder: two spellings of a new key, a dangling link and its name, two dangling links to it.
TEST_F(FileIdentityTest, SameDestinationSeesOneNewFileThroughItsSpellings)
{
    fs::create_symlink(Path("new"), Path("dangling"));
    fs::create_symlink("sub/../new", Path("relative"));
    fs::create_symlink(Path("dangling"), Path("chain"));
    fs::create_symlink(Path("a.txt"), Path("link"));
    struct TCase
    {
        const char *A, *B;
        bool Same;
    };
    const TCase cases[] = {
        {"new", "new", true},           {"new", "./new", true},
        {"new", "sub/../new", true},    {"dangling", "new", true},
        {"dangling", "relative", true}, {"chain", "sub/./../new", true},
        {"a.txt", "link", true},        {"new", "other", false},
        {"new", "sub/new", false},      {"a.txt", "new", false},
        {"a.txt", "b.txt", false},      {"no/folder/new", "no/folder/new", false}, // nothing can be created there
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SameDestination(Path(c.A), Path(c.B)), c.Same) << c.A << " and " << c.B;
        EXPECT_EQ(SameDestination(Path(c.B), Path(c.A)), c.Same) << c.B << " and " << c.A;
    }
    const auto cwd = fs::current_path();
    fs::current_path(m_dir);
    EXPECT_TRUE(SameDestination("new", Path("new")));
    EXPECT_TRUE(SameDestination("./new", "dangling"));
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(Path("new")));
}

} // namespace
