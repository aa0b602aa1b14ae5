// What a script may hand vexilock-cli: inputs that are no regular file, outputs on a full device,
// outputs that reach an input under another name, texts with no Windows-1251 byte, and RSA texts of
// hostile sizes. Each is refused with a message and its status, and every file that was there keeps
// its bytes.
#include "rsa/Base64.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/FileSizeLimit.h"
#include "tests/unit/OtherUser.h"
#include "tests/unit/RsaTestSupport.h"
#include "tests/unit/SparseFile.h"
#include "tests/unit/TempDirTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::string kPlain = "plain text that must survive";

struct TCase
{
    const char* Name;
    std::vector<std::string> Args; // "@x" is the scratch file x
    int Status;
    std::string Err; // the whole of standard error; "@x" in it is the scratch file x as well
};

// A scratch directory with a plain file, its Blowfish and Rijndael cipher texts, a key pair, a key
// file, a directory and a FIFO that no writer will ever open.
class HostileInputTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Write("plain", kPlain);
        Write("a.pub", FixedKeys(kb0512).Public);
        Write("a.key", FixedKeys(kb0512).Private);
        Write("key", "key file");
        fs::create_directory(Path("dir"));
        ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
        for (const char* cipher : {"blowfish", "rijndael"}) {
            const auto r =
                RunCliWith({cipher, "encrypt", "--key", "k", Path("plain"), Path(std::string(cipher) + ".enc")});
            ASSERT_EQ(r.Status, 0) << r.Err;
        }
    }

    std::string Expand(const std::string& Text) const
    {
        std::string out;
        for (std::size_t at = 0; at < Text.size();) {
            const std::size_t mark = Text.find('@', at);
            if (mark == std::string::npos) {
                out += Text.substr(at);
                break;
            }
            const std::size_t end = Text.find_first_of(" \"\n:", mark);
            out += Text.substr(at, mark - at) + Path(Text.substr(mark + 1, end - mark - 1));
            at = end == std::string::npos ? Text.size() : end;
        }
        return out;
    }

    // Runs every case; none may print to standard output or create "out".
    void RunCases(const std::vector<TCase>& Cases, const std::string& Input = "") const
    {
        for (const TCase& c : Cases) {
            std::vector<std::string> args;
            for (const std::string& a : c.Args)
                args.push_back(a.starts_with('@') ? Path(a.substr(1)) : a);
            const auto r = RunCliWith(args, Input);
            EXPECT_EQ(r.Status, c.Status) << c.Name << ": " << r.Err;
            EXPECT_EQ(r.Err, Expand(c.Err)) << c.Name;
            EXPECT_EQ(r.Out, "") << c.Name;
            EXPECT_FALSE(fs::exists(Path("out"))) << c.Name;
        }
    }

    // The files of SetUp still hold what they were given.
    void ExpectInputsKept() const
    {
        EXPECT_EQ(Read(Path("plain")), kPlain);
        EXPECT_EQ(Read(Path("a.pub")), FixedKeys(kb0512).Public);
        EXPECT_EQ(Read(Path("a.key")), FixedKeys(kb0512).Private);
        EXPECT_EQ(Read(Path("key")), "key file");
    }
};

// A FIFO would block the open until a writer came; it and a directory are refused at once, by every
// command that reads a named input. A key file may be a FIFO (CipherCommandTest), a device not.
TEST_F(HostileInputTest, InputsThatAreNoRegularFileAreRefusedAtOnce)
{
    const std::string fifoInput =
        "vexilock-cli: INPUT \"@fifo\" is a FIFO: a named INPUT is read as a regular file, whose "
        "size is known before it is read; give a stream as standard input (-)\n";
    RunCases({
        {"blowfish encrypt FIFO", {"blowfish", "encrypt", "--key", "k", "@fifo", "@out"}, 1, fifoInput},
        {"blowfish decrypt directory",
         {"blowfish", "decrypt", "--key", "k", "@dir", "@out"},
         1,
         "vexilock-cli: Blowfish: Could not open input file: Is a directory\n"},
        {"rijndael decrypt FIFO", {"rijndael", "decrypt", "--key", "k", "@fifo", "@out"}, 1, fifoInput},
        {"blowfish key file device",
         {"blowfish", "encrypt", "--key-file", "/dev/zero", "@plain", "@out"},
         1,
         "vexilock-cli: Cannot open file \"/dev/zero\": Not a regular file\n"},
        {"rijndael key file directory",
         {"rijndael", "encrypt", "--key-file", "@dir", "@plain", "@out"},
         1,
         "vexilock-cli: Cannot open file \"@dir\": Is a directory\n"},
        {"xor FIFO", {"xor", "--key", "1", "@fifo", "@out"}, 1, fifoInput},
        {"age encrypt FIFO", {"age", "encrypt", "-p", "--passphrase-file", "@key", "@fifo", "@out"}, 1, fifoInput},
        {"age identity file device",
         {"age", "decrypt", "-i", "/dev/zero", "@plain", "@out"},
         1,
         "vexilock-cli: Cannot open file \"/dev/zero\": Not a regular file\n"},
        {"rsa public key device",
         {"rsa", "encrypt", "--public", "/dev/zero", "@plain", "@out"},
         1,
         "vexilock-cli: Cannot open file \"/dev/zero\": Not a regular file\n"},
        {"rsa private key directory",
         {"rsa", "decrypt", "--private", "@dir", "@plain", "@out"},
         1,
         "vexilock-cli: Cannot open file \"@dir\": Is a directory\n"},
        {"rsa encrypt input FIFO", {"rsa", "encrypt", "--public", "@a.pub", "@fifo", "@out"}, 1, fifoInput},
        {"rsa decrypt input directory",
         {"rsa", "decrypt", "--private", "@a.key", "@dir", "@out"},
         1,
         "vexilock-cli: Cannot open file \"@dir\": Is a directory\n"},
        {"hash FIFO",
         {"hash", "--algo", "MD5", "@fifo"},
         1,
         "vexilock-cli: @fifo: Could not open file: Not a regular file\n"},
        {"hash device",
         {"hash", "--algo", "MD5", "/dev/zero"},
         1,
         "vexilock-cli: /dev/zero: Could not open file: Not a regular file\n"},
    });
    // The dictionary check prints nothing either, and says what the list is: 2, as grep.
    for (const auto& [list, what] : {std::pair{"fifo", "не звичайний файл"}, std::pair{"dir", "це папка"}}) {
        const auto r = RunCliWith({"dict", "--dict", Path(list), "a"});
        EXPECT_EQ(r.Status, 2) << list;
        EXPECT_EQ(r.Err, "vexilock-cli: " + Path(list) + " — " + what + "\n") << list;
        EXPECT_EQ(r.Out, "") << list;
    }
    ExpectInputsKept();
}

// A file that is shorter than its size says without shrinking (a kernel file claims a page and gives a
// few bytes) gives the digest of what it holds, as a read to its end gives it; one that shrinks while it
// is read fails (HashFileTest).
TEST_F(HostileInputTest, AFileShorterThanItsSizeIsHashedAsItHolds)
{
    const std::string shorter = "/sys/devices/system/cpu/online";
    if (!fs::is_regular_file(shorter) || fs::file_size(shorter) <= Read(shorter).size())
        GTEST_SKIP() << "no kernel file that is shorter than its size";
    const auto r = RunCliWith({"hash", "--algo", "MD5", shorter, Path("plain")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, RunCliWith({"hash", "--algo", "MD5", "-"}, Read(shorter)).Out.substr(0, 34) + shorter + "\n" +
                         RunCliWith({"hash", "--algo", "MD5", Path("plain")}).Out);
}

// A full disk is an error with its message, never a success, and the input keeps its bytes.
TEST_F(HostileInputTest, OutputsOnAFullDeviceFail)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string blowfish = Read(Path("blowfish.enc")), rijndael = Read(Path("rijndael.enc"));
    const std::string noSpace = "vexilock-cli: Cannot write file \"/dev/full\": No space left on device\n";
    RunCases(
        {
            {"blowfish encrypt",
             {"blowfish", "encrypt", "--key", "k", "@plain", "/dev/full"},
             1,
             "vexilock-cli: Blowfish: Error writing output file: No space left on device\n"},
            {"blowfish decrypt",
             {"blowfish", "decrypt", "--key", "k", "@blowfish.enc", "/dev/full"},
             1,
             "vexilock-cli: Blowfish: Error writing output file: No space left on device\n"},
            {"rijndael encrypt",
             {"rijndael", "encrypt", "--key", "k", "@plain", "/dev/full"},
             1,
             "vexilock-cli: Rijndael: Error writing output file: No space left on device\n"},
            {"rijndael decrypt",
             {"rijndael", "decrypt", "--key", "k", "@rijndael.enc", "/dev/full"},
             1,
             "vexilock-cli: Rijndael: Error writing output file: No space left on device\n"},
            {"rsa decrypt", {"rsa", "decrypt", "--private", "@a.key", "-", "/dev/full"}, 1, noSpace},
            {"rsa keygen",
             {"rsa", "keygen", "--bits", "512", "--public", "/dev/full", "--private", "@new.key"},
             1,
             noSpace},
        },
        RunCliWith({"rsa", "encrypt", "--public", Path("a.pub"), Path("plain")}).Out);
    ExpectInputsKept();
    EXPECT_EQ(Read(Path("blowfish.enc")), blowfish);
    EXPECT_EQ(Read(Path("rijndael.enc")), rijndael);
    EXPECT_FALSE(fs::exists(Path("new.key"))) << "the second key is not written after the first failed";
}

// Every spelling of an input as the output is refused before the output is created, which would
// empty it. The key file counts as an input: the output would replace the only copy of the key.
// A disk that fills up in the middle of an output: the message with its reason, the old file as it was.
TEST_F(HostileInputTest, AFullDiskKeepsTheOldOutput)
{
    Write("large", std::string(100000, 'p'));
    Write("old", "former content");
    const TFileSizeLimit limit(30000);
    RunCases({
        {"blowfish",
         {"blowfish", "encrypt", "--key", "k", "@large", "@old"},
         1,
         "vexilock-cli: Blowfish: Error writing output file: File too large\n"},
        {"rijndael",
         {"rijndael", "encrypt", "--key", "k", "@large", "@old"},
         1,
         "vexilock-cli: Rijndael: Error writing output file: File too large\n"},
        {"xor",
         {"xor", "--key", "1", "@large", "@old"},
         1,
         "vexilock-cli: Cannot write file \"@old\": File too large\n"},
        {"rsa",
         {"rsa", "encrypt", "--public", "@a.pub", "@large", "@old"},
         1,
         "vexilock-cli: Cannot write file \"@old\": File too large\n"},
    });
    EXPECT_EQ(Read(Path("old")), "former content");
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// Key files longer than any key are refused from their first bytes: a 2 GiB one is never read whole.
TEST_F(HostileInputTest, OversizedKeyFilesAreRefusedUnread)
{
    ASSERT_EQ(MakeSparseFile(Path("huge"), 2ull << 30), "");
    RunCases({
        {"blowfish",
         {"blowfish", "encrypt", "--key-file", "@huge", "@plain", "@out"},
         1,
         "vexilock-cli: Blowfish: Key must be between 1 and 56 bytes\n"},
        {"rijndael",
         {"rijndael", "encrypt", "--key-file", "@huge", "@plain", "@out"},
         1,
         "vexilock-cli: Rijndael: Key must be between 1 and 255 bytes\n"},
        {"rsa public",
         {"rsa", "encrypt", "--public", "@huge", "@plain", "@out"},
         1,
         "vexilock-cli: Public key has incorrect length\n"},
        {"rsa private",
         {"rsa", "decrypt", "--private", "@huge", "@plain", "@out"},
         1,
         "vexilock-cli: Private key has incorrect length\n"},
    });
}

TEST_F(HostileInputTest, OutputsThatReachAnInputAreRefused)
{
    fs::create_symlink(Path("plain"), Path("link"));
    fs::create_hard_link(Path("plain"), Path("hard"));
    fs::create_symlink(Path("key"), Path("keylink"));
    const std::string relative = fs::relative(Path("plain")).string();
    const std::string blowfishSame = "vexilock-cli: Blowfish: Input and output are the same file\n";
    const std::string rijndaelSame = "vexilock-cli: Rijndael: Input and output are the same file\n";
    const std::string xorSame = "vexilock-cli: Source and destination are the same file: \"@plain\" and \"";
    RunCases({
        {"blowfish symbolic link", {"blowfish", "encrypt", "--key", "k", "@plain", "@link"}, 1, blowfishSame},
        {"blowfish dot-dot", {"blowfish", "encrypt", "--key", "k", "@plain", "@dir/../plain"}, 1, blowfishSame},
        {"rijndael hard link", {"rijndael", "encrypt", "--key", "k", "@plain", "@hard"}, 1, rijndaelSame},
        {"rijndael relative", {"rijndael", "encrypt", "--key", "k", "@plain", relative}, 1, rijndaelSame},
        {"xor symbolic link", {"xor", "--key", "1", "@plain", "@link"}, 1, xorSame + "@link\"\n"},
        {"xor dot-dot", {"xor", "--key", "1", "@plain", "@dir/../plain"}, 1, xorSame + "@dir/../plain\"\n"},
        {"xor relative", {"xor", "--key", "1", "@plain", relative}, 1, xorSame + relative + "\"\n"},
        {"age hard link",
         {"age", "encrypt", "-p", "--passphrase-file", "@key", "@plain", "@hard"},
         1,
         xorSame + "@hard\"\n"},
        {"age passphrase file",
         {"age", "encrypt", "-p", "--passphrase-file", "@key", "@plain", "@keylink"},
         2,
         "vexilock-cli: OUTPUT is the same file as the passphrase file\n"},
        {"blowfish key file",
         {"blowfish", "encrypt", "--key-file", "@key", "@plain", "@keylink"},
         2,
         "vexilock-cli: OUTPUT is the same file as the key\n"},
        {"rijndael key file",
         {"rijndael", "decrypt", "--key-file", "@key", "@rijndael.enc", "@dir/../key"},
         2,
         "vexilock-cli: OUTPUT is the same file as the key\n"},
        {"rsa dot-dot",
         {"rsa", "encrypt", "--public", "@a.pub", "@plain", "@dir/../plain"},
         2,
         "vexilock-cli: OUTPUT is the same file as INPUT\n"},
        {"rsa key relative",
         {"rsa", "decrypt", "--private", "@a.key", "-", fs::relative(Path("a.key")).string()},
         2,
         "vexilock-cli: OUTPUT is the same file as the key\n"},
    });
    ExpectInputsKept();
}

// A link that another user left in a sticky folder everyone may write (/tmp), aimed at a file only
// root may read: root's outputs do not follow it, as neither `cp` nor a shell redirection does, and
// the file keeps its bytes. `rsa keygen` creates neither key.
TEST_F(HostileInputTest, AnotherUsersLinkInAStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user (nobody)";
    Write("rootonly", "root's file");
    ASSERT_EQ(::chmod(Path("rootonly").c_str(), 0600), 0);
    fs::create_directory(Path("drop"));
    ASSERT_EQ(::chmod(Path("drop").c_str(), 01777), 0);
    fs::create_symlink(Path("rootonly"), Path("drop/out"));
    ASSERT_TRUE(GiveToNobody(Path("drop/out")));
    RunCases({
        {"xor",
         {"xor", "--key", "1", "@plain", "@drop/out"},
         1,
         "vexilock-cli: Cannot create file \"@drop/out\": Permission denied\n"},
        {"blowfish",
         {"blowfish", "encrypt", "--key", "k", "@plain", "@drop/out"},
         1,
         "vexilock-cli: Blowfish: Could not open output file: Permission denied\n"},
        {"rsa",
         {"rsa", "encrypt", "--public", "@a.pub", "@plain", "@drop/out"},
         1,
         "vexilock-cli: Cannot create file \"@drop/out\": Permission denied\n"},
        {"rsa keygen",
         {"rsa", "keygen", "--bits", "512", "--public", "@drop/out", "--private", "@new.key"},
         1,
         "vexilock-cli: Cannot create file \"@drop/out\": Permission denied\n"},
    });
    EXPECT_EQ(Read(Path("rootonly")), "root's file");
    EXPECT_TRUE(fs::is_symlink(Path("drop/out")));
    EXPECT_FALSE(fs::exists(Path("new.key")));
    EXPECT_EQ(ScratchFilesIn(m_dir / "drop"), 0u);
    ExpectInputsKept();
}

// A text argument with no Windows-1251 byte is a usage error in every command, the XOR key's included,
// and nothing is created.
TEST_F(HostileInputTest, TextsWithNoWindows1251ByteAreUsageErrors)
{
    const std::string noByte = "The character '中' (U+4E2D) has no Windows-1251 code\n";
    RunCases(
        {
            {"xor key", {"xor", "--key", "5中", "@plain", "@out"}, 2, "vexilock-cli: --key: " + noByte},
            {"rijndael key",
             {"rijndael", "encrypt", "--key", "ключ中", "@plain", "@out"},
             2,
             "vexilock-cli: --key: " + noByte},
            {"dict password from standard input",
             {"dict", "--dict", "@key"},
             2,
             "vexilock-cli: standard input: " + noByte},
            // Beyond the Basic Multilingual Plane: quoted as typed, never as bytes that are no UTF-8.
            {"blowfish key emoji",
             {"blowfish", "encrypt", "--key", "ключ😀", "@plain", "@out"},
             2,
             "vexilock-cli: --key: The character '😀' (U+1F600) has no Windows-1251 code\n"},
            {"dict password emoji",
             {"dict", "--dict", "@key", "pass🔑"},
             2,
             "vexilock-cli: PASSWORD: The character '🔑' (U+1F511) has no Windows-1251 code\n"},
            {"hash text emoji",
             {"hash", "--algo", "MD5", "--text", "𝔸"},
             2,
             "vexilock-cli: --text: The character '𝔸' (U+1D538) has no Windows-1251 code\n"},
        },
        "中\n");
    ExpectInputsKept();
}

// Key texts of 10 MB are refused with the component's message, quickly: every step is linear.
// A key file longer than any key text is refused for its length, whatever it holds, without being
// read whole (the windows, given the text, refuse it with the component's verdict on its content).
TEST_F(HostileInputTest, KeyTextsOfTenMegabytesAreRefused)
{
    constexpr std::size_t kTenMegabytes = 10 << 20;
    const std::string half = EncodeBase64(std::string(kTenMegabytes / 8 * 3, 'Z'));
    Write("long-valid", half + ":" + half);
    Write("long-colonless", std::string(kTenMegabytes, 'A'));
    Write("long-undecodable", std::string(kTenMegabytes / 2, '!') + ":" + std::string(kTenMegabytes / 2, '!'));
    RunCases({
        {"public, parts too long",
         {"rsa", "encrypt", "--public", "@long-valid", "@plain", "@out"},
         1,
         "vexilock-cli: Public key has incorrect length\n"},
        {"public, no colon",
         {"rsa", "encrypt", "--public", "@long-colonless", "@plain", "@out"},
         1,
         "vexilock-cli: Public key has incorrect length\n"},
        {"private, parts too long",
         {"rsa", "decrypt", "--private", "@long-valid", "@plain", "@out"},
         1,
         "vexilock-cli: Private key has incorrect length\n"},
        {"private, undecodable",
         {"rsa", "decrypt", "--private", "@long-undecodable", "@plain", "@out"},
         1,
         "vexilock-cli: Private key has incorrect length\n"},
    });
}

// A 512-bit key's cipher block is 64 bytes; a text one byte longer than whole blocks is refused before
// any block is decrypted, even when it holds some 150 000 of them.
TEST_F(HostileInputTest, CipherTextsOfWholeBlocksAndOneByteAreRefused)
{
    for (const std::size_t blocks : {1u, 2u, 150000u}) {
        Write("cipher", EncodeBase64(std::string(64 * blocks + 1, '\x01')));
        RunCases({{"4K·n+1",
                   {"rsa", "decrypt", "--private", "@a.key", "@cipher", "@out"},
                   1,
                   "vexilock-cli: String has incorrect length\n"}});
    }
}

} // namespace
