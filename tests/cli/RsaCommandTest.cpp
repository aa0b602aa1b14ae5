// `vexilock-cli rsa`: key files as the window writes them, round trips through files and
// standard streams, and the failures a script must be able to tell apart.
#include "common/Cp1251.h"
#include "rsa/Base64.h"
#include "rsa/KeyText.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/FileSizeLimit.h"
#include "tests/unit/RsaTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spill(const fs::path& Path, const std::string& Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

class RsaCommandTest : public ::testing::Test
{
protected:
    // Two fixed 512-bit pairs for the whole suite. Fixed, because the padding check passes about
    // one wrong key in 256; with these two it fails, on every run.
    static void SetUpTestSuite()
    {
        s_dir = fs::temp_directory_path() / ("vexilock-rsa-cli-" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        const std::pair<const char*, std::uint32_t> pairs[] = {{"a", kNoon}, {"b", kNoon + 1}};
        for (const auto& [name, timeOfDay] : pairs) {
            const TKeyTexts& keys = FixedKeys(kb0512, timeOfDay);
            Spill(Path(std::string(name) + ".pub"), keys.Public);
            Spill(Path(std::string(name) + ".key"), keys.Private);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::string Path(const std::string& Name) { return (s_dir / Name).string(); }

    static inline fs::path s_dir;
    // Windows-1251 text with a zero byte and line breaks: the plain text is bytes.
    const std::string m_plain = Utf8ToCp1251("Привіт, світе! Ґґ Єє Її\r\n") + std::string("\0\xFF", 2);
};

TEST_F(RsaCommandTest, KeygenWritesBothKeysAsTheWindowSavesThem)
{
    for (const char* bits : {"512", "1024"}) {
        const std::string pub = Path(std::string("g") + bits + ".pub"), key = Path(std::string("g") + bits + ".key");
        const auto r = RunCliWith({"rsa", "keygen", "--bits", bits, "--public", pub, "--private", key});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_TRUE(r.Out.empty());
        const std::string publicText = Slurp(pub), privateText = Slurp(key);
        EXPECT_EQ(publicText.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(privateText.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(publicText.rfind("++11", 0), 0u);
        const std::string modulus = publicText.substr(publicText.find(':') + 1);
        EXPECT_EQ(privateText.substr(0, privateText.find(':')), modulus);
        EXPECT_EQ(DecodeBase64(modulus).size(), std::stoul(bits) / 8);
        EXPECT_EQ(DecodeBase64(privateText.substr(privateText.find(':') + 1)).size(), std::stoul(bits) / 8);
        struct stat st = {};
        ASSERT_EQ(::stat(key.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u) << "the private key is for its owner only";
    }
}

// Both key files are written whole before either replaces anything: a private key that cannot be
// written leaves an existing pair as it was. The private key is its owner's alone even where a file
// that others could read stood before.
TEST_F(RsaCommandTest, KeygenReplacesBothKeysOrNeither)
{
    const std::string pub = Path("pair.pub"), key = Path("pair.key");
    Spill(pub, "former public key");
    Spill(key, "former private key");
    ::chmod(key.c_str(), 0644);
    {
        // A 512-bit public key text is under 100 bytes, its private key near 180.
        const TFileSizeLimit limit(120);
        const auto r = RunCliWith({"rsa", "keygen", "--bits", "512", "--public", pub, "--private", key});
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Err, "vexilock-cli: Cannot write file \"" + key + "\": File too large\n");
    }
    EXPECT_EQ(Slurp(pub), "former public key");
    EXPECT_EQ(Slurp(key), "former private key");
    ASSERT_EQ(RunCliWith({"rsa", "keygen", "--bits", "512", "--public", pub, "--private", key}).Status, 0);
    EXPECT_NE(Slurp(pub), "former public key");
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(s_dir))
        EXPECT_EQ(entry.path().filename().string().find(".vexilock-"), std::string::npos) << entry.path();
}

TEST_F(RsaCommandTest, RoundTripThroughFilesAndStandardStreams)
{
    Spill(Path("plain"), m_plain);
    ASSERT_EQ(RunCliWith({"rsa", "encrypt", "--public", Path("a.pub"), Path("plain"), Path("cipher")}).Status, 0);
    const std::string cipher = Slurp(Path("cipher"));
    EXPECT_EQ(DecodeBase64(cipher).size(), 64u) << "one block, no line break";
    ASSERT_EQ(RunCliWith({"rsa", "decrypt", "--private", Path("a.key"), Path("cipher"), Path("back")}).Status, 0);
    EXPECT_EQ(Slurp(Path("back")), m_plain);

    const auto piped = RunCliWith({"rsa", "encrypt", "--public", Path("a.pub")}, m_plain);
    ASSERT_EQ(piped.Status, 0) << piped.Err;
    const auto back = RunCliWith({"rsa", "decrypt", "--private", Path("a.key"), "--bits", "512", "-", "-"}, piped.Out);
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(back.Out, m_plain);

    const auto empty = RunCliWith({"rsa", "encrypt", "--public", Path("a.pub"), "-"}, "");
    ASSERT_EQ(empty.Status, 0);
    EXPECT_EQ(RunCliWith({"rsa", "decrypt", "--private", Path("a.key")}, empty.Out).Out, "");
}

// Key files and cipher text files may end in one line break, as an editor leaves them.
TEST_F(RsaCommandTest, KeyFileMayEndInOneLineBreak)
{
    for (const char* end : {"\n", "\r\n"}) {
        Spill(Path("pub.nl"), Slurp(Path("a.pub")) + end);
        Spill(Path("key.nl"), Slurp(Path("a.key")) + end);
        const auto c = RunCliWith({"rsa", "encrypt", "--public", Path("pub.nl")}, m_plain);
        ASSERT_EQ(c.Status, 0) << c.Err;
        EXPECT_EQ(RunCliWith({"rsa", "decrypt", "--private", Path("key.nl")}, c.Out).Out, m_plain);
        Spill(Path("cipher.nl"), c.Out + end);
        const auto d = RunCliWith({"rsa", "decrypt", "--private", Path("key.nl"), Path("cipher.nl")});
        EXPECT_EQ(d.Status, 0) << d.Err;
        EXPECT_EQ(d.Out, m_plain);
    }
    Spill(Path("pub.nl"), Slurp(Path("a.pub")) + "\n\n");
    const auto twice = RunCliWith({"rsa", "encrypt", "--public", Path("pub.nl")}, m_plain);
    EXPECT_EQ(twice.Status, 1);
    EXPECT_EQ(twice.Err, "vexilock-cli: Public key not valid\n");
}

TEST_F(RsaCommandTest, FailuresGiveTheComponentsMessageAndCreateNoOutput)
{
    const auto cipher = RunCliWith({"rsa", "encrypt", "--public", Path("a.pub")}, m_plain).Out;
    Spill(Path("cipher"), cipher);
    // 2^512 - 569, the largest prime below 2^512, as the modulus of a public key.
    TBigNumber e{}, prime{};
    e[0] = 65537;
    std::fill_n(prime.begin(), 16, 0xFFFFFFFFu);
    prime[0] -= 568;
    Spill(Path("prime.pub"), PublicKeyText(e, prime));
    struct TCase
    {
        std::vector<std::string> Args;
        std::string Input, Err;
    };
    const TCase cases[] = {
        {{"rsa", "encrypt", "--public", Path("a.pub"), "--bits", "1024", "-", Path("out")},
         m_plain,
         "vexilock-cli: Public key has incorrect length\n"},
        {{"rsa", "decrypt", "--private", Path("a.key"), "--bits", "2048", "-", Path("out")},
         cipher,
         "vexilock-cli: Private key has incorrect length\n"},
        {{"rsa", "decrypt", "--private", Path("b.key"), Path("cipher"), Path("out")},
         "",
         "vexilock-cli: Decryption failed: wrong key or damaged text\n"},
        {{"rsa", "decrypt", "--private", Path("a.key"), "-", Path("out")},
         cipher.substr(0, 40),
         "vexilock-cli: String has incorrect length\n"},
        {{"rsa", "encrypt", "--public", Path("prime.pub"), "-", Path("out")},
         m_plain,
         "vexilock-cli: Public key not safe: the modulus must not be a prime\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args, c.Input);
        EXPECT_EQ(r.Status, 1) << c.Err;
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_TRUE(r.Out.empty());
        EXPECT_FALSE(fs::exists(Path("out"))) << c.Err;
    }
}

TEST_F(RsaCommandTest, FileFailuresNameTheFileAndTheReason)
{
    struct TCase
    {
        std::vector<std::string> Args;
        std::string File, Reason;
    };
    const TCase cases[] = {
        {{"rsa", "encrypt", "--public", Path("missing.pub"), "-", Path("out")},
         Path("missing.pub"),
         "No such file or directory"},
        {{"rsa", "decrypt", "--private", Path("a.key"), Path("missing"), Path("out")},
         Path("missing"),
         "No such file or directory"},
        {{"rsa", "encrypt", "--public", Path("a.pub"), "-", "/dev/full"}, "/dev/full", "No space left on device"},
        {{"rsa", "keygen", "--bits", "512", "--public", Path("no/dir.pub"), "--private", Path("x.key")},
         Path("no/dir.pub"),
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args, m_plain);
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_NE(r.Err.find(c.File), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(c.Reason), std::string::npos) << r.Err;
        EXPECT_FALSE(fs::exists(Path("out")));
    }
}

TEST_F(RsaCommandTest, OutputThatIsAnInputIsRefusedUntouched)
{
    Spill(Path("same"), m_plain);
    fs::create_symlink(Path("same"), Path("link"));
    const std::string pub = Slurp(Path("a.pub"));
    const std::vector<std::vector<std::string>> cases = {
        {"rsa", "encrypt", "--public", Path("a.pub"), Path("same"), Path("same")},
        {"rsa", "encrypt", "--public", Path("a.pub"), Path("same"), Path("link")},
        {"rsa", "encrypt", "--public", Path("a.pub"), Path("same"), Path("a.pub")},
        {"rsa", "decrypt", "--private", Path("a.key"), Path("same"), Path("a.key")},
        {"rsa", "keygen", "--bits", "512", "--public", Path("same"), "--private", Path("link")},
    };
    for (const auto& args : cases) {
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 2) << args.back();
        EXPECT_FALSE(r.Err.empty());
    }
    EXPECT_EQ(Slurp(Path("same")), m_plain);
    EXPECT_EQ(Slurp(Path("a.pub")), pub);
}

// Two spellings of one key file that does not exist yet would leave one key where two were asked
// for: the public key over the private one. They are refused as two names of one existing file are.
TEST_F(RsaCommandTest, KeygenRefusesTwoSpellingsOfOneNewFile)
{
    fs::create_directory(Path("sub"));
    fs::create_symlink(Path("fresh"), Path("to-fresh"));
    fs::create_symlink("sub/../fresh", Path("also-to-fresh"));
    const std::pair<std::string, std::string> spellings[] = {
        {s_dir.string() + "/./fresh", Path("fresh")},
        {Path("sub/../fresh"), Path("fresh")},
        {Path("to-fresh"), Path("fresh")},
        {Path("to-fresh"), Path("also-to-fresh")},
    };
    for (const auto& [pub, key] : spellings) {
        const auto r = RunCliWith({"rsa", "keygen", "--bits", "512", "--public", pub, "--private", key});
        EXPECT_EQ(r.Status, 2) << pub << " " << key;
        EXPECT_EQ(r.Err, "vexilock-cli: --public and --private name the same file\n") << pub << " " << key;
        EXPECT_FALSE(fs::exists(Path("fresh"))) << pub << " " << key;
    }
}

TEST_F(RsaCommandTest, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> bad = {
        {"rsa"},
        {"rsa", "sign"},
        {"rsa", "keygen", "--public", Path("x.pub"), "--private", Path("x.key")},
        {"rsa", "keygen", "--bits", "4096", "--public", Path("x.pub"), "--private", Path("x.key")},
        {"rsa", "encrypt", Path("a.pub")},
        {"rsa", "encrypt", "--public", Path("a.pub"), "--bits", "768"},
        {"rsa", "decrypt", "--private", Path("a.key"), "-", "-", "extra"},
        {"rsa", "decrypt", "--private", "-"},
    };
    for (const auto& args : bad) {
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 2) << args.back();
        EXPECT_FALSE(r.Err.empty());
        EXPECT_TRUE(r.Out.empty());
    }
    EXPECT_FALSE(fs::exists(Path("x.pub")));
}

} // namespace
