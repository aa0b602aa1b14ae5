// The Blowfish component on files: sizes and padding, round trips, key and IV checks, and the
// refusals that keep a decryption or a file name mix-up from passing silently or destroying input.
#include "ciphers/Blowfish.h"
#include "tests/unit/CipherTestSupport.h"

#include <sys/stat.h>

namespace {

using Blowfish::EFileError;
using Blowfish::EKeyError;
using Blowfish::TBlowfish;

template <class E, class F>
void ExpectError(F&& Action, const char* Message)
{
    try {
        Action();
        ADD_FAILURE() << "no error; expected \"" << Message << '"';
    } catch (const E& e) {
        EXPECT_STREQ(e.what(), Message);
    }
}

class BlowfishFileTest : public CipherFileTest
{
protected:
    BlowfishFileTest() { m_cipher.SetKeyText("secret key"); }

    std::string Encrypt(const std::string& Plain)
    {
        m_cipher.EncryptFile(Write("plain", Plain), Path("cipher"));
        return Read(Path("cipher"));
    }

    TBlowfish m_cipher;
};

TEST_F(BlowfishFileTest, CipherTextIsTheInputPaddedToWholeBlocksAndDecryptsBack)
{
    std::mt19937 rng(11);
    for (const std::size_t size : {0, 1, 7, 8, 15, 16, 4095, 4096, 4097, 8191, 8192, 8200}) {
        const std::string plain = RandomBytes(rng, size);
        EXPECT_EQ(Encrypt(plain).size(), (size / 8 + 1) * 8) << size;
        m_cipher.DecryptFile(Path("cipher"), Path("back"));
        EXPECT_EQ(Read(Path("back")), plain) << size;
    }
}

TEST_F(BlowfishFileTest, EcbEncryptsEqualBlocksAlike)
{
    const std::string cipher = Encrypt("same8bytsame8bytother...");
    EXPECT_EQ(cipher.substr(0, 8), cipher.substr(8, 8));
    EXPECT_NE(cipher.substr(0, 8), cipher.substr(16, 8));
}

TEST_F(BlowfishFileTest, KeyTextLengthsOneToFiftySix)
{
    TBlowfish cipher;
    EXPECT_NO_THROW(cipher.SetKeyText("k"));
    EXPECT_NO_THROW(cipher.SetKeyText(std::string(56, 'k')));
    ExpectError<EKeyError>([&] { cipher.SetKeyText(std::string(57, 'k')); }, Blowfish::kKeyLengthMessage);
    ExpectError<EKeyError>([&] { cipher.SetKeyText(""); }, Blowfish::kKeyLengthMessage);
}

// A refused key leaves the one before in force.
TEST_F(BlowfishFileTest, RefusedKeyKeepsThePreviousOne)
{
    const std::string cipher = Encrypt("plain text");
    EXPECT_THROW(m_cipher.SetKeyText(std::string(57, 'x')), EKeyError);
    m_cipher.DecryptFile(Path("cipher"), Path("back"));
    EXPECT_EQ(Read(Path("back")), "plain text");
}

TEST_F(BlowfishFileTest, KeyAndIvChecksComeBeforeAnyFileIsCreated)
{
    const std::string input = Write("plain", "text");
    TBlowfish unkeyed;
    ExpectError<EKeyError>([&] { unkeyed.EncryptFile(input, Path("out")); }, "Blowfish: Key not set");
    ExpectError<EKeyError>([&] { unkeyed.DecryptFile(input, Path("out")); }, "Blowfish: Key not set");
    for (const auto mode : {Blowfish::CBC, Blowfish::CFB, Blowfish::OFB}) {
        m_cipher.SetCipherMode(mode);
        ExpectError<EKeyError>([&] { m_cipher.EncryptFile(input, Path("out")); }, "Blowfish: IV not set");
        ExpectError<EKeyError>([&] { m_cipher.DecryptFile(input, Path("out")); }, "Blowfish: IV not set");
    }
    EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(BlowfishFileTest, SettingsStartAtEcbAndEncode)
{
    TBlowfish cipher;
    EXPECT_EQ(cipher.CipherMode(), Blowfish::ECB);
    EXPECT_EQ(cipher.StringMode(), Blowfish::smEncode);
}

TEST_F(BlowfishFileTest, MissingInputAndUncreatableOutput)
{
    ExpectError<EFileError>([&] { m_cipher.EncryptFile(Path("missing"), Path("out")); },
                            "Blowfish: Input file not found");
    ExpectError<EFileError>([&] { m_cipher.DecryptFile(Path("missing"), Path("out")); },
                            "Blowfish: Input file not found");
    const std::string input = Write("plain", "text");
    ExpectError<EFileError>([&] { m_cipher.EncryptFile(input, Path("no/such/dir")); },
                            "Blowfish: Could not open output file");
}

// Cipher texts no encryption writes: refused from the size alone, before the output exists.
TEST_F(BlowfishFileTest, InputsOfNoWholeBlocksAreRefusedBeforeTheOutputIsCreated)
{
    const std::string cipher = Encrypt(std::string(20, 'a'));
    for (const std::string& bad : {std::string(), cipher.substr(0, 23), cipher + "x", cipher.substr(0, 1)}) {
        const std::string input = Write("bad", bad);
        ExpectError<EFileError>([&] { m_cipher.DecryptFile(input, Path("out")); },
                                "Blowfish: Input is not a whole number of 8-byte blocks");
        EXPECT_FALSE(fs::exists(Path("out"))) << bad.size();
    }
}

// Cipher blocks whose last byte decrypts to a value no padding has: 0, 9, 255, or a run that breaks.
TEST_F(BlowfishFileTest, InvalidPaddingIsRefusedAndTheOutputStaysAsItWas)
{
    const std::string plainBody(4096, 'p');
    for (const std::string& lastBlock : {std::string(8, '\0'), std::string(7, 'x') + "\x09",
                                         std::string(7, 'x') + "\xFF", std::string("xxxxx\x02\x03\x03")}) {
        // The padding block, encrypted raw, after a chunk and a half of valid blocks.
        TBlowfish raw;
        raw.SetKeyText("secret key");
        const std::string body = plainBody + std::string(2048, 'q') + lastBlock;
        std::ranges::copy(body.substr(0, 4096), raw.Buffer().begin());
        raw.EncryptBuffer(4096);
        std::string cipher(reinterpret_cast<const char*>(raw.Buffer().data()), 4096);
        std::ranges::copy(body.substr(4096), raw.Buffer().begin());
        raw.EncryptBuffer(body.size() - 4096);
        cipher.append(reinterpret_cast<const char*>(raw.Buffer().data()), body.size() - 4096);

        const std::string input = Write("bad", cipher);
        ExpectError<EFileError>([&] { m_cipher.DecryptFile(input, Path("new")); },
                                "Blowfish: Wrong key or damaged input");
        EXPECT_FALSE(fs::exists(Path("new"))) << "no output appears";
        Write("old", "the former decryption");
        ExpectError<EFileError>([&] { m_cipher.DecryptFile(input, Path("old")); },
                                "Blowfish: Wrong key or damaged input");
        EXPECT_EQ(Read(Path("old")), "the former decryption") << "an existing output keeps its bytes";
        EXPECT_EQ(Read(input), cipher);
        EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
    }
}

TEST_F(BlowfishFileTest, WrongKeyIsReportedNotWrittenAsPlainText)
{
    std::mt19937 rng(5);
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        Encrypt(RandomBytes(rng, 100));
        TBlowfish other;
        other.SetKeyText("wrong key " + std::to_string(i));
        try {
            other.DecryptFile(Path("cipher"), Path("out"));
        } catch (const EFileError& e) {
            EXPECT_STREQ(e.what(), "Blowfish: Wrong key or damaged input");
            ++refused;
        }
    }
    // A wrong key passes only when its last byte happens to decrypt to 1 (about 1 in 256), or to a
    // longer valid run; twenty tries all passing the check would be a broken check.
    EXPECT_GE(refused, 18);
}

// Each other spelling of the input as output: the input keeps its bytes and nothing is created.
TEST_F(BlowfishFileTest, OutputThatIsTheInputIsRefused)
{
    const std::string plain = "precious input, 30 bytes long.";
    const std::string input = Write("plain", plain);
    const std::string cipher = Encrypt(plain);
    fs::create_symlink(input, Path("symlink"));
    fs::create_hard_link(input, Path("hardlink"));
    fs::create_directories(m_dir / "sub");
    const std::string spellings[] = {input, Path("symlink"), Path("hardlink"), Path("sub/../plain"),
                                     fs::relative(input).string()};
    for (const std::string& output : spellings) {
        ExpectError<EFileError>([&] { m_cipher.EncryptFile(input, output); },
                                "Blowfish: Input and output are the same file");
        EXPECT_EQ(Read(input), plain) << output;
    }
    const std::string cipherName = Path("cipher");
    fs::create_symlink(cipherName, Path("cipherlink"));
    ExpectError<EFileError>([&] { m_cipher.DecryptFile(cipherName, Path("cipherlink")); },
                            "Blowfish: Input and output are the same file");
    EXPECT_EQ(Read(cipherName), cipher);
}

TEST_F(BlowfishFileTest, FullDiskIsAnErrorAndTheInputStays)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string plain(10000, 'z');
    const std::string input = Write("plain", plain);
    ExpectError<EFileError>([&] { m_cipher.EncryptFile(input, "/dev/full"); }, "Blowfish: Error writing output file");
    const std::string cipher = Encrypt(plain);
    ExpectError<EFileError>([&] { m_cipher.DecryptFile(Path("cipher"), "/dev/full"); },
                            "Blowfish: Error writing output file");
    EXPECT_EQ(Read(input), plain);
    EXPECT_EQ(Read(Path("cipher")), cipher);
}

// Only a regular file is read: a directory, and a FIFO that no writer will ever open, are refused at
// once (a FIFO would otherwise block the open for good), before the output is created.
TEST_F(BlowfishFileTest, InputsThatAreNoRegularFileAreRefusedBeforeTheOutputIsCreated)
{
    fs::create_directories(m_dir / "dir");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    Write("out", "kept");
    for (const std::string& input : {Path("dir"), Path("fifo")}) {
        ExpectError<EFileError>([&] { m_cipher.EncryptFile(input, Path("out")); },
                                "Blowfish: Could not open input file");
        ExpectError<EFileError>([&] { m_cipher.DecryptFile(input, Path("out")); },
                                "Blowfish: Could not open input file");
        EXPECT_EQ(Read(Path("out")), "kept") << input;
    }
}

} // namespace
