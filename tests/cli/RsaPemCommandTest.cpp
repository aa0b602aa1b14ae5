// `vexilock-cli rsa export | import | fingerprint` against OpenSSL: the keys it writes are keys
// OpenSSL checks and uses, the keys OpenSSL makes come in and work, and what the key texts cannot
// hold is refused with its reason.
#include "rsa/Base64.h"
#include "rsa/Pem.h"
#include "rsa/PemKeys.h"
#include "tests/cli/CliTestSupport.h"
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

struct TKeySize
{
    const char* Name;
    TKeyBits Bits;
    int Bytes;
};
constexpr TKeySize kProgramKeySizes[] = {{"512", kb0512, 64}, {"1024", kb1024, 128}};
constexpr TKeySize kOpensslKeySizes[] = {{"512", kb0512, 64}, {"1024", kb1024, 128}, {"2048", kb2048, 256}};

class RsaPemCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(HaveTool("openssl")) << "openssl is the oracle of these tests (./build.sh test installs it)";
        s_dir = fs::temp_directory_path() / ("vexilock-rsa-pem-" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::string Path(const std::string& Name) { return (s_dir / Name).string(); }
    static std::string Slurp(const std::string& Name)
    {
        std::ifstream in(Path(Name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Spill(const std::string& Name, const std::string& Bytes)
    {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
    }
    // openssl with Args; "@name" stands for the scratch file name. Fails the test when it fails.
    static std::string Openssl(const std::string& Args)
    {
        std::string line = "cd " + ShellQuoted(s_dir.string()) + " && openssl " + Args;
        const TCliResult result = RunShell(line);
        EXPECT_EQ(result.Status, 0) << line << "\n" << result.Err;
        return result.Out;
    }
    static TCliResult Cli(std::vector<std::string> Args)
    {
        for (std::string& word : Args)
            if (word.starts_with('@'))
                word = Path(word.substr(1));
        return RunCliWith(Args);
    }
    static void ExpectRefusal(const std::vector<std::string>& Args, const std::string& Message)
    {
        const TCliResult result = Cli(Args);
        EXPECT_EQ(result.Status, 1) << result.Err;
        EXPECT_EQ(result.Err, "vexilock-cli: " + Message + "\n");
    }
    // What sha256sum prints for the public key's DER, without the file name.
    static std::string OpensslFingerprint(const std::string& PublicPem)
    {
        const std::string line = Openssl("pkey -pubin -in " + PublicPem + " -outform DER | sha256sum");
        return line.substr(0, line.find(' '));
    }
    static void WriteKeys(const std::string& Stem, const TKeyTexts& Keys)
    {
        Spill(Stem + ".pub", Keys.Public);
        Spill(Stem + ".key", Keys.Private);
    }

    static inline fs::path s_dir;
};

TEST_F(RsaPemCommandTest, ProgramKeysExportAsKeysOpensslChecksAndAgreesWith)
{
    for (const TKeySize& size : kProgramKeySizes) {
        SCOPED_TRACE(size.Name);
        WriteKeys("own", FixedKeys(size.Bits));
        ASSERT_EQ(Cli({"rsa", "export", "--public", "@own.pub", "--public-pem", "@own-pub.pem"}).Status, 0);
        for (const bool pkcs8 : {false, true}) {
            std::vector<std::string> args{"rsa",      "export",   "--private",     "@own.key",
                                          "--public", "@own.pub", "--private-pem", "@own.pem"};
            if (pkcs8)
                args.push_back("--pkcs8");
            const TCliResult exported = Cli(args);
            ASSERT_EQ(exported.Status, 0) << exported.Err;
            const std::string pem = Slurp("own.pem");
            EXPECT_TRUE(pem.starts_with(pkcs8 ? "-----BEGIN PRIVATE KEY-----\n" : "-----BEGIN RSA PRIVATE KEY-----\n"));
            struct stat info
            {};
            ASSERT_EQ(::stat(Path("own.pem").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            EXPECT_EQ(Openssl("rsa -check -noout -in own.pem"), "RSA key ok\n");
            EXPECT_EQ(Openssl("rsa -in own.pem -pubout"), Slurp("own-pub.pem"));
        }
        const TCliResult fingerprint = Cli({"rsa", "fingerprint", "--public", "@own.pub"});
        ASSERT_EQ(fingerprint.Status, 0) << fingerprint.Err;
        EXPECT_EQ(fingerprint.Out, OpensslFingerprint("own-pub.pem") + "\n");
    }
}

// A cipher text is blocks of the key's size, each a number written least significant byte first;
// OpenSSL's raw RSA takes and gives numbers most significant byte first. Each block decrypts to
// the program's plain block: the text's bytes and the padding, less the number's zero top byte.
TEST_F(RsaPemCommandTest, ProgramCipherBlocksDecryptWithOpensslRawRsa)
{
    for (const TKeySize& size : kProgramKeySizes) {
        SCOPED_TRACE(size.Name);
        WriteKeys("raw", FixedKeys(size.Bits));
        ASSERT_EQ(
            Cli({"rsa", "export", "--private", "@raw.key", "--public", "@raw.pub", "--private-pem", "@raw.pem"}).Status,
            0);
        const std::size_t plainBlock = static_cast<std::size_t>(size.Bytes) - 1;
        const std::string plain = std::string(plainBlock + 10, 'x') + std::string("\0\xFF", 2);
        Spill("raw.txt", plain);
        ASSERT_EQ(Cli({"rsa", "encrypt", "--public", "@raw.pub", "@raw.txt", "@raw.cipher"}).Status, 0);
        const std::string cipher = DecodeBase64(Slurp("raw.cipher"));
        ASSERT_EQ(cipher.size() % static_cast<std::size_t>(size.Bytes), 0u);

        std::string blocks;
        for (std::size_t offset = 0; offset < cipher.size(); offset += static_cast<std::size_t>(size.Bytes)) {
            std::string block = cipher.substr(offset, static_cast<std::size_t>(size.Bytes));
            std::reverse(block.begin(), block.end());
            Spill("raw.block", block);
            Openssl("pkeyutl -decrypt -inkey raw.pem -pkeyopt rsa_padding_mode:none -in raw.block -out raw.out");
            std::string out = Slurp("raw.out");
            ASSERT_EQ(out.size(), static_cast<std::size_t>(size.Bytes));
            std::reverse(out.begin(), out.end());
            EXPECT_EQ(out.back(), '\0');
            blocks += out.substr(0, plainBlock);
        }
        const std::size_t padding = plainBlock - plain.size() % plainBlock;
        EXPECT_EQ(blocks, plain + std::string(padding, static_cast<char>(padding)));
    }
}

// OpenSSL orders p > q and takes d modulo lcm(p - 1, q - 1), as the export does: a key that comes
// in and goes out again is OpenSSL's own file byte for byte, primes and CRT parts included.
TEST_F(RsaPemCommandTest, OpensslKeysImportRoundTripTextAndExportAsOpensslWritesThem)
{
    for (const TKeySize& size : kOpensslKeySizes) {
        SCOPED_TRACE(size.Name);
        Openssl(std::string("genrsa -out gen.pem ") + size.Name);
        Openssl("rsa -in gen.pem -traditional -out gen-pkcs1.pem");
        Openssl("rsa -in gen.pem -pubout -out gen-pub.pem");
        Openssl("rsa -in gen.pem -RSAPublicKey_out -out gen-rsapub.pem");
        // As a mail or a Windows editor may hand it on: text around it, CR LF line ends.
        std::string crlf = "Bob's key:\r\n";
        for (const std::string& line : LinesOf(Slurp("gen-pkcs1.pem")))
            crlf += line + "\r\n";
        Spill("gen-crlf.pem", crlf + "-- \r\nBob\r\n");
        for (const char* pem : {"@gen.pem", "@gen-pkcs1.pem", "@gen-crlf.pem"}) {
            SCOPED_TRACE(pem);
            const TCliResult imported =
                Cli({"rsa", "import", "--pem", pem, "--public", "@gen.pub", "--private", "@gen.key"});
            ASSERT_EQ(imported.Status, 0) << imported.Err;
            EXPECT_EQ(SplitAtColon(Slurp("gen.pub")).second.size(), (8u * size.Bytes + 5) / 6);
            Spill("gen.txt", "Привіт, RSA!\n");
            ASSERT_EQ(Cli({"rsa", "encrypt", "--public", "@gen.pub", "@gen.txt", "@gen.cipher"}).Status, 0);
            const TCliResult decrypted = Cli({"rsa", "decrypt", "--private", "@gen.key", "@gen.cipher"});
            ASSERT_EQ(decrypted.Status, 0) << decrypted.Err;
            EXPECT_EQ(decrypted.Out, "Привіт, RSA!\n");
        }
        ASSERT_EQ(
            Cli({"rsa", "export", "--private", "@gen.key", "--public", "@gen.pub", "--private-pem", "@out.pem"}).Status,
            0);
        EXPECT_EQ(Slurp("out.pem"), Slurp("gen-pkcs1.pem"));
        ASSERT_EQ(Cli({"rsa", "export", "--private", "@gen.key", "--public", "@gen.pub", "--private-pem", "@out.pem",
                       "--pkcs8"})
                      .Status,
                  0);
        EXPECT_EQ(Slurp("out.pem"), Openssl("pkey -in gen.pem"));
        ASSERT_EQ(Cli({"rsa", "export", "--public", "@gen.pub", "--public-pem", "@out-pub.pem"}).Status, 0);
        EXPECT_EQ(Slurp("out-pub.pem"), Slurp("gen-pub.pem"));
        EXPECT_EQ(Cli({"rsa", "fingerprint", "--public", "@gen.pub"}).Out, OpensslFingerprint("gen-pub.pem") + "\n");

        // Both public forms give the same public key text, and no private key file.
        const std::string publicText = Slurp("gen.pub");
        for (const char* pem : {"@gen-pub.pem", "@gen-rsapub.pem"}) {
            fs::remove(Path("gen.pub"));
            ASSERT_EQ(Cli({"rsa", "import", "--pem", pem, "--public", "@gen.pub"}).Status, 0) << pem;
            EXPECT_EQ(Slurp("gen.pub"), publicText) << pem;
        }
    }
}

TEST_F(RsaPemCommandTest, KeysTheKeyTextsCannotHoldAreRefusedWithTheReason)
{
    Openssl("genrsa -out k768.pem 768");
    Openssl("genrsa -primes 3 -out k3primes.pem 1024");
    Openssl("genrsa -aes128 -passout pass:secret -out encrypted8.pem 512");
    Openssl("rsa -in encrypted8.pem -passin pass:secret -aes128 -passout pass:secret -traditional -out encrypted1.pem");
    Openssl("genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ec.pem");
    Openssl("genrsa -out k512.pem 512");
    Openssl("rsa -in k512.pem -pubout -out k512-pub.pem");
    const std::string good = Slurp("k512.pem");
    Spill("nothing.pem", "no armour here\n");
    Spill("damaged.pem", std::string(good).replace(good.find('\n') + 10, 1, "*"));
    Spill("cut.pem", good.substr(0, good.size() / 2));
    const struct
    {
        const char* File;
        std::string Message;
    } refusals[] = {
        {"@k768.pem", kPemKeySize},         {"@k3primes.pem", kPemMultiPrime}, {"@encrypted8.pem", kPemEncrypted},
        {"@encrypted1.pem", kPemEncrypted}, {"@ec.pem", kPemNotRsa},           {"@nothing.pem", kPemNotFound},
        {"@damaged.pem", kPemNotValid},     {"@cut.pem", kPemNotValid},
    };
    for (const auto& [file, message] : refusals) {
        SCOPED_TRACE(file);
        ExpectRefusal({"rsa", "import", "--pem", file, "--public", "@refused.pub", "--private", "@refused.key"},
                      message);
        EXPECT_FALSE(fs::exists(Path("refused.pub")) || fs::exists(Path("refused.key")));
    }
    ExpectRefusal({"rsa", "import", "--pem", "@k512-pub.pem", "--public", "@refused.pub", "--private", "@refused.key"},
                  kPemPublicOnly);
    EXPECT_FALSE(fs::exists(Path("refused.pub")));
}

// The INTEGERs of a PKCS #1 PEM file, in hexadecimal, as openssl asn1parse lists them.
std::vector<std::string> PemIntegers(const std::string& Listing)
{
    std::vector<std::string> numbers;
    for (const std::string& line : LinesOf(Listing))
        if (line.find("prim: INTEGER") != std::string::npos)
            numbers.push_back(line.substr(line.rfind(':') + 1));
    return numbers;
}

// Keys OpenSSL would not make, built field by field: a d that belongs to no pair with e, and an e
// longer than the modulus, which the key texts cannot hold.
TEST_F(RsaPemCommandTest, HandMadeKeysOfNoPairOrWithTooLongAnExponentAreRefused)
{
    Openssl("genrsa -traditional -out hand.pem 512");
    const std::vector<std::string> numbers = PemIntegers(Openssl("asn1parse -in hand.pem"));
    ASSERT_EQ(numbers.size(), 9u);
    const auto build = [](const std::string& Name, const std::string& Label, const std::vector<std::string>& Fields) {
        std::string config = "asn1=SEQUENCE:key\n[key]\n";
        for (std::size_t i = 0; i < Fields.size(); ++i)
            config += "f" + std::to_string(i) + "=INTEGER:0x" + Fields[i] + "\n";
        Spill(Name + ".conf", config);
        Openssl("asn1parse -genconf " + Name + ".conf -out " + Name + ".der -noout");
        Spill(Name + ".pem", "-----BEGIN " + Label + "-----\n" + Openssl("base64 -in " + Name + ".der") + "-----END " +
                                 Label + "-----\n");
    };
    std::vector<std::string> noPair = numbers;
    noPair[3] = numbers[6]; // d mod (p - 1) in d's place
    build("nopair", "RSA PRIVATE KEY", noPair);
    build("longe", "RSA PUBLIC KEY", {numbers[1], "01" + std::string(130, '0') + "01"});
    ExpectRefusal({"rsa", "import", "--pem", "@nopair.pem", "--public", "@hand.pub", "--private", "@hand.key"},
                  kPemKeyBroken);
    ExpectRefusal({"rsa", "import", "--pem", "@longe.pem", "--public", "@hand.pub"}, kPemExponentTooLong);
    // The fields as they were make a key that comes in.
    build("whole", "RSA PRIVATE KEY", numbers);
    EXPECT_EQ(Cli({"rsa", "import", "--pem", "@whole.pem", "--public", "@hand.pub", "--private", "@hand.key"}).Status,
              0);
}

TEST_F(RsaPemCommandTest, ExportRefusesKeysOfTwoPairsAndIncompleteCommands)
{
    WriteKeys("a", FixedKeys(kb0512, kNoon));
    WriteKeys("b", FixedKeys(kb0512, kNoon + 1));
    ExpectRefusal({"rsa", "export", "--private", "@b.key", "--public", "@a.pub", "--private-pem", "@ab.pem"},
                  kKeysNotOnePair);
    EXPECT_FALSE(fs::exists(Path("ab.pem")));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"rsa", "export", "--public", "@a.pub"},
             {"rsa", "export", "--private", "@a.key", "--public", "@a.pub", "--public-pem", "@ab.pem"},
             {"rsa", "export", "--public", "@a.pub", "--public-pem", "@ab.pem", "--pkcs8"},
         }) {
        const TCliResult result = Cli(args);
        EXPECT_EQ(result.Status, 2) << result.Err;
    }
    EXPECT_FALSE(fs::exists(Path("ab.pem")));
}

} // namespace
