// The Rijndael component: its settings, the key text and key size, the checks made before any
// file is touched, and its own texts for every file error.
#include "ciphers/Rijndael.h"
#include "tests/unit/CipherTestSupport.h"

#include <gmock/gmock.h>
#include <set>
#include <sys/stat.h>

namespace {

using Rijndael::EFileError;
using Rijndael::EKeyError;
using Rijndael::TRijndael;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Fixture on CipherFileTest, whose Write, Read, Path and m_dir give each test its own files; gtest
// builds a fresh fixture per test, so m_cipher starts keyed and at default settings every time.
class RijndaelFileTest : public CipherFileTest
{
protected:
    // Keying here lets every test pass the "Key not set" check; a test that needs an unkeyed or
    // differently sized cipher builds its own TRijndael.
    RijndaelFileTest() { m_cipher.SetKeyText("secret key"); }

    // Writes Plain to "plain", encrypts it into "cipher" and returns the bytes of "cipher". Each
    // call overwrites both files, so a test that compares cipher texts must keep the returned
    // strings.
    std::string Encrypt(TRijndael& Cipher, const std::string& Plain)
    {
        Cipher.EncryptFile(Write("plain", Plain), Path("cipher"));
        return Read(Path("cipher"));
    }

    TRijndael m_cipher;
};

TEST_F(RijndaelFileTest, SettingsStartAtEcbSmall128AndMime)
{
    const TRijndael cipher;
    EXPECT_EQ(cipher.CipherMode(), Rijndael::ECB);
    EXPECT_EQ(cipher.KeySize(), Rijndael::Small128);
    EXPECT_EQ(cipher.StringMode(), Rijndael::smMime);
}

TEST_F(RijndaelFileTest, KeyTextLengthsOneTo255)
{
    const std::string plain = "plain text";
    // 1 and 255 are the bounds the setter accepts; 0 and 256, tried below, are the lengths just
    // outside them.
    for (const std::size_t length : {1, 255}) {
        EXPECT_NO_THROW(m_cipher.SetKeyText(std::string(length, 'k'))) << length;
        Encrypt(m_cipher, plain);
        // A refused text leaves the key before it in force.
        for (const std::size_t refused : {0, 256}) {
            EXPECT_THAT([&] { m_cipher.SetKeyText(std::string(refused, 'x')); },
                        ThrowsMessage<EKeyError>(StrEq("Rijndael: Key must be between 1 and 255 bytes")));
        }
        // Decrypting only after the refusals shows that the key set above is still in force: had a
        // refused text replaced it, "back" would not equal plain.
        m_cipher.DecryptFile(Path("cipher"), Path("back"));
        EXPECT_EQ(Read(Path("back")), plain) << length;
    }
}

// Eight calls fail here, two unkeyed and two for each IV mode, and the final check shows that none
// of them created "out".
TEST_F(RijndaelFileTest, KeyAndIvChecksComeBeforeAnyFileIsCreated)
{
    const std::string input = Write("plain", "text");
    TRijndael unkeyed;
    const auto keyNotSet = ThrowsMessage<EKeyError>(StrEq("Rijndael: Key not set"));
    EXPECT_THAT([&] { unkeyed.EncryptFile(input, Path("out")); }, keyNotSet);
    EXPECT_THAT([&] { unkeyed.DecryptFile(input, Path("out")); }, keyNotSet);
    const auto ivNotSet = ThrowsMessage<EKeyError>(StrEq("Rijndael: IV not set"));
    // m_cipher has a key but never an IV, so these modes fail at the IV check; ECB, the default
    // the other tests use, runs without one.
    for (const auto mode : {Rijndael::CBC, Rijndael::CFB, Rijndael::OFB}) {
        m_cipher.SetCipherMode(mode);
        EXPECT_THAT([&] { m_cipher.EncryptFile(input, Path("out")); }, ivNotSet);
        EXPECT_THAT([&] { m_cipher.DecryptFile(input, Path("out")); }, ivNotSet);
    }
    EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(RijndaelFileTest, EachKeySizeGivesItsOwnCipherText)
{
    const std::string plain(100, 'p');
    std::set<std::string> ciphers;
    for (const auto size : {Rijndael::Small128, Rijndael::Med192, Rijndael::Large256}) {
        m_cipher.SetKeySize(size);
        // The key text is given again after each size, because the size is only read when a key
        // text is set (next test).
        m_cipher.SetKeyText("one key text");
        ciphers.insert(Encrypt(m_cipher, plain));
    }
    EXPECT_EQ(ciphers.size(), 3u);
}

// The key size is read when the key text is given, not when a file is encrypted.
TEST_F(RijndaelFileTest, KeySizeTakesEffectAtTheNextKeyText)
{
    const std::string plain = "0123456789abcdef0123";
    TRijndael small;
    small.SetKeyText("some key");
    const std::string expected = Encrypt(small, plain);
    m_cipher.SetKeyText("some key");
    // Set after the key text, the 256-bit size leaves the 128-bit key in force, so the cipher text
    // still equals small's. Giving the same text again below builds a 256-bit key.
    m_cipher.SetKeySize(Rijndael::Large256);
    EXPECT_EQ(Encrypt(m_cipher, plain), expected);
    m_cipher.SetKeyText("some key");
    EXPECT_NE(Encrypt(m_cipher, plain), expected);
}

// A text one byte longer than the key folds its last byte onto the first: the same key as the
// K-byte text whose first byte is the XOR of the two.
TEST_F(RijndaelFileTest, LongerKeyTextFoldsOntoTheKey)
{
    const std::pair<Rijndael::TKeySize, std::size_t> sizes[] = {
        {Rijndael::Small128, 16}, {Rijndael::Med192, 24}, {Rijndael::Large256, 32}};
    for (const auto& [size, K] : sizes) {
        // For K = 16 the text is "abcdefghijklmnop" plus "Z", 17 bytes, and folded is
        // "abcdefghijklmnop" with its first byte replaced by 'a' ^ 'Z'. Both must key the cipher
        // alike.
        std::string text = "abcdefghijklmnopqrstuvwxyz012345"; // 32 bytes
        text = text.substr(0, K) + "Z";
        std::string folded = text.substr(0, K);
        folded[0] = static_cast<char>('a' ^ 'Z');
        TRijndael a, b;
        a.SetKeySize(size);
        b.SetKeySize(size);
        a.SetKeyText(text);
        b.SetKeyText(folded);
        EXPECT_EQ(Encrypt(a, "plain"), Encrypt(b, "plain")) << K;
    }
}

TEST_F(RijndaelFileTest, WrongKeySizeIsReportedNotWrittenAsPlainText)
{
    // Encrypted under a 192-bit key; other derives a 128-bit key from the same text, so decrypting
    // must end in EFileError with this text.
    m_cipher.SetKeySize(Rijndael::Med192);
    m_cipher.SetKeyText("key text");
    Encrypt(m_cipher, "a plain text of some length");
    TRijndael other;
    other.SetKeyText("key text");
    EXPECT_THAT([&] { other.DecryptFile(Path("cipher"), Path("out")); },
                ThrowsMessage<EFileError>(StrEq("Rijndael: Wrong key or damaged input")));
}

TEST_F(RijndaelFileTest, EcbEncryptsEqualBlocksAlike)
{
    // 37 bytes: two equal 16-byte blocks, then a block that starts "other". ECB encrypts each
    // block on its own under one key, so cipher blocks 0 and 1 match and block 2 differs.
    const std::string cipher = Encrypt(m_cipher, "sixteen bytes...sixteen bytes...other");
    EXPECT_EQ(cipher.substr(0, 16), cipher.substr(16, 16));
    EXPECT_NE(cipher.substr(0, 16), cipher.substr(32, 16));
}

TEST_F(RijndaelFileTest, FileErrorsCarryRijndaelsTexts)
{
    // The 5000-byte cipher text left in "cipher" is a valid decrypt input. "plain" and "cipher"
    // are read again at the end to show that no failing case, same-file ones included, altered
    // them.
    const std::string cipherText = Encrypt(m_cipher, std::string(5000, 'z'));
    const std::string plain = Path("plain"), cipher = Path("cipher");
    fs::create_directories(m_dir / "dir");
    // A FIFO with no process on either end; the test stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    // 15 bytes is one short of a block, and an empty file holds no block at all; both are refused.
    const std::string notWhole = Write("short", std::string(15, 'c')), empty = Write("empty", "");
    struct TCase
    {
        bool Encrypt;
        std::string Input, Output;
        const char* Message;
    };
    const TCase cases[] = {
        {true, Path("missing"), Path("out"), "Rijndael: Input file not found"},
        {false, Path("missing"), Path("out"), "Rijndael: Input file not found"},
        {true, plain, Path("no/such/dir"), "Rijndael: Could not open output file"},
        {true, plain, Path("fifo"), "Rijndael: Could not open output file"}, // no reader: never waits for one
        {true, plain, plain, "Rijndael: Input and output are the same file"},
        {false, cipher, cipher, "Rijndael: Input and output are the same file"},
        {false, notWhole, Path("out"), "Rijndael: Input is not a whole number of 16-byte blocks"},
        {false, empty, Path("out"), "Rijndael: Input is not a whole number of 16-byte blocks"},
        {true, Path("dir"), Path("from-dir"), "Rijndael: Could not open input file"},
        {false, Path("fifo"), Path("from-fifo"), "Rijndael: Could not open input file"}, // never waits for a writer
        {true, plain, "/dev/full", "Rijndael: Error writing output file"},
        {false, cipher, "/dev/full", "Rijndael: Error writing output file"},
    };
    for (const auto& c : cases) {
        // /dev/full accepts the open but fails every write, so it reaches the write error. Where
        // it is absent, both such cases are skipped.
        if (c.Output == "/dev/full" && !fs::exists("/dev/full"))
            continue;
        const auto action = [&] {
            c.Encrypt ? m_cipher.EncryptFile(c.Input, c.Output) : m_cipher.DecryptFile(c.Input, c.Output);
        };
        EXPECT_THAT(action, ThrowsMessage<EFileError>(StrEq(c.Message))) << c.Input << " -> " << c.Output;
    }
    EXPECT_EQ(Read(plain), std::string(5000, 'z'));
    EXPECT_EQ(Read(cipher), cipherText);
    // None of the failing cases' own output names may exist afterwards; "fifo" and "plain" existed
    // beforehand and are not checked.
    for (const char* output : {"out", "from-dir", "from-fifo"})
        EXPECT_FALSE(fs::exists(Path(output))) << output;
}

} // namespace
