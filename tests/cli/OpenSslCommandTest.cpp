// `vexilock-cli blowfish|rijndael openssl-command`: the printed line, run by a shell, makes openssl
// give back the very bytes this program encrypted, for every key size, the padding-only empty file
// and lengths around a block; a Blowfish key openssl cannot take is refused with the reason.
#include "ciphers/OpenSslCommand.h"

#include "tests/cli/CliTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Around one block, none, and a file of several slices.
constexpr std::size_t kPlainLengths[] = {0, 1, 15, 16, 17, 1000, 3 * 1024 * 1024 + 5};

std::string RandomBytes(std::size_t Length)
{
    std::mt19937 rng(static_cast<unsigned>(Length));
    std::string bytes(Length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

struct TKeyCase
{
    const char* Name;
    std::vector<std::string> CipherArgs; // "rijndael" plus its key size, or "blowfish"
    std::string Key;
    bool OpenSslTakesIt;
};

// ctest lists a case by its name rather than by its bytes.
[[maybe_unused]] void PrintTo(const TKeyCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const std::vector<TKeyCase>& KeyCases()
{
    static const std::vector<TKeyCase> cases = {
        {"Rijndael128Short", {"rijndael", "--key-size", "128"}, "Jqx", true},
        {"Rijndael192", {"rijndael", "--key-size", "192"}, "0123456789abcdef", true},
        {"Rijndael256FoldedCyrillic",
         {"rijndael", "--key-size", "256"},
         "Ключ, довший за тридцять два байти, згорнутий",
         true},
        {"Rijndael128Folded", {"rijndael", "--key-size", "128"}, "a key longer than the sixteen bytes", true},
        {"BlowfishOneByte", {"blowfish"}, "k", true},
        {"BlowfishEightBytes", {"blowfish"}, "Ґанок-12", true},
        {"Blowfish16Bytes", {"blowfish"}, "0123456789abcdef", true},
        {"Blowfish32BytesRepeating", {"blowfish"}, "0123456789abcdef0123456789abcdef", true},
        {"BlowfishShortNotADivisor", {"blowfish"}, "Jqx", false},
        {"Blowfish17Bytes", {"blowfish"}, "0123456789abcdefX", false},
        {"BlowfishLong", {"blowfish"}, "a long Blowfish key of more than sixteen bytes", false},
    };
    return cases;
}

class OpenSslCommandTest : public TempDirTest
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(HaveTool("openssl")) << "the interoperability tests need openssl";
        const TCliResult legacy = RunShell("openssl list -providers -provider legacy");
        ASSERT_EQ(legacy.Status, 0) << "Blowfish needs openssl's legacy provider: " << legacy.Err;
    }

    // vexilock-cli CIPHER openssl-command with the case's key and size.
    static TCliResult PrintCommand(const TKeyCase& Case, const std::string& Input, const std::string& Output)
    {
        std::vector<std::string> args{Case.CipherArgs[0], "openssl-command", "--key", Case.Key};
        args.insert(args.end(), Case.CipherArgs.begin() + 1, Case.CipherArgs.end());
        args.insert(args.end(), {Input, Output});
        return RunCliWith(args);
    }

    void Encrypt(const TKeyCase& Case, const std::string& Input, const std::string& Output) const
    {
        std::vector<std::string> args{Case.CipherArgs[0], "encrypt", "--key", Case.Key};
        args.insert(args.end(), Case.CipherArgs.begin() + 1, Case.CipherArgs.end());
        args.insert(args.end(), {Input, Output});
        const TCliResult r = RunCliWith(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
    }
};

class OpenSslDecrypts : public OpenSslCommandTest, public ::testing::WithParamInterface<TKeyCase>
{};

// Names with a blank and a quote go through the shell as one word each.
TEST_P(OpenSslDecrypts, EveryLengthThisProgramEncrypted)
{
    const TKeyCase& key = GetParam();
    for (const std::size_t length : kPlainLengths) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string plain = Write("plain 'text'", RandomBytes(length));
        const std::string cipher = Path("cipher of 'it'");
        const std::string back = Path("it's back");
        Encrypt(key, plain, cipher);
        const TCliResult printed = PrintCommand(key, cipher, back);
        if (!key.OpenSslTakesIt) {
            EXPECT_EQ(printed.Status, 1);
            EXPECT_EQ(printed.Out, "");
            EXPECT_EQ(printed.Err, std::string("vexilock-cli: ") + Ciphers::kBlowfishKeyNotForOpenSsl + "\n");
            return;
        }
        ASSERT_EQ(printed.Status, 0) << printed.Err;
        ASSERT_EQ(LinesOf(printed.Out).size(), 1u) << printed.Out;
        const TCliResult run = RunShell("sh -c " + ShellQuoted(printed.Out));
        ASSERT_EQ(run.Status, 0) << printed.Out << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_TRUE(Read(back) == Read(plain)) << printed.Out;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, OpenSslDecrypts, ::testing::ValuesIn(KeyCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The key in hex as the component folds it, names plain where no shell reads anything into them.
TEST_F(OpenSslCommandTest, PrintsTheFoldedKeyAndQuotesOnlyWhereNeeded)
{
    struct TLine
    {
        std::vector<std::string> Args;
        const char* Line;
    };
    const TLine lines[] = {
        {{"rijndael", "openssl-command", "--key", "Jqx", "--key-size", "128", "in.bin", "out/file-1.txt"},
         "openssl enc -d -aes-128-ecb -K 4a717800000000000000000000000000 -in in.bin -out out/file-1.txt\n"},
        {{"rijndael", "openssl-command", "--key", "ab", "in", "out"}, // 192 bits unless told
         "openssl enc -d -aes-192-ecb -K 616200000000000000000000000000000000000000000000 -in in -out out\n"},
        {{"rijndael", "openssl-command", "--key", "0123456789abcdefA", "--key-size", "128", "a b", "it's"},
         "openssl enc -d -aes-128-ecb -K 71313233343536373839616263646566 -in 'a b' -out 'it'\\''s'\n"},
        {{"blowfish", "openssl-command", "--key", "ab", "$HOME", "*.txt"},
         "openssl enc -d -bf-ecb -provider legacy -provider default -K 61626162616261626162616261626162 "
         "-in '$HOME' -out '*.txt'\n"},
    };
    for (const TLine& line : lines) {
        const TCliResult r = RunCliWith(line.Args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, line.Line);
    }
}

// The key file gives the same line as the typed key; mistakes get the component's or CLI11's words.
TEST_F(OpenSslCommandTest, KeyFileAndMistakes)
{
    const std::string keyFile = Write("key", "0123456789abcdef\n");
    EXPECT_EQ(RunCliWith({"blowfish", "openssl-command", "--key-file", keyFile, "a", "b"}).Out,
              RunCliWith({"blowfish", "openssl-command", "--key", "0123456789abcdef", "a", "b"}).Out);
    struct TMistake
    {
        std::vector<std::string> Args;
        int Status;
        const char* Err; // a part of the message
    };
    const TMistake mistakes[] = {
        {{"blowfish", "openssl-command", "--key", "", "a", "b"}, 1, "Blowfish: Key must be between 1 and 56 bytes"},
        {{"rijndael", "openssl-command", "--key", std::string(256, 'k'), "a", "b"},
         1,
         "Rijndael: Key must be between 1 and 255 bytes"},
        {{"blowfish", "openssl-command", "a", "b"}, 2, "give either --key TEXT or --key-file FILE"},
        {{"blowfish", "openssl-command", "--key", "k", "--key-size", "128", "a", "b"}, 2, "--key-size"},
        {{"rijndael", "openssl-command", "--key", "k", "--key-size", "100", "a", "b"}, 2, "--key-size"},
        {{"rijndael", "openssl-command", "--key", "k", "a"}, 2, "OUTPUT"},
    };
    for (const TMistake& m : mistakes) {
        const TCliResult r = RunCliWith(m.Args);
        EXPECT_EQ(r.Status, m.Status) << r.Err;
        EXPECT_NE(r.Err.find(m.Err), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
}

} // namespace
