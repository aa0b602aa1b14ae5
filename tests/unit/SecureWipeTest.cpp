// SecureWipeTest.cpp: secrets are zero once the engines let go of them. Objects are placed in memory
// the test owns and read after their destructors ran; heap blocks are read as they are freed.
#include "common/SecureWipe.h"

#include "agefile/AgeFile.h"
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "common/Random.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/StrengthEstimate.h"
#include "passwords/WordList.h"
#include "rsa/Base64.h"
#include "rsa/KeyText.h"
#include "rsa/RSA.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/FreedMemoryLog.h"
#include "tests/unit/TempDirTest.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Room the test owns for one T, zero to start with.
template <class T>
class TPlace
{
public:
    T& Make() { return *new (m_bytes.data()) T(); }
    void Destroy() { std::launder(reinterpret_cast<T*>(m_bytes.data()))->~T(); }
    [[nodiscard]] std::string_view Bytes() const
    {
        return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()};
    }

private:
    alignas(T) std::array<unsigned char, sizeof(T)> m_bytes{};
};

bool IsZero(std::string_view Bytes)
{
    return std::all_of(Bytes.begin(), Bytes.end(), [](char b) { return b == 0; });
}

std::string_view ByteView(const void* Data, std::size_t Size)
{
    return {static_cast<const char*>(Data), Size};
}

TEST(SecureWipeTest, StoresAreKeptThoughNothingReadsThemAfter)
{
    unsigned char buffer[64];
    std::memset(buffer, 0x5A, sizeof buffer);
    SecureWipe(buffer, sizeof buffer);
    const volatile unsigned char* read = buffer;
    for (std::size_t i = 0; i < sizeof buffer; ++i)
        ASSERT_EQ(read[i], 0) << "byte " << i;
}

// Held inside the object (short) or on the heap, grown step by step and moved before it goes.
TEST(SecureWipeTest, SecretBytesLeaveNothingBehindInTheObjectOrTheHeap)
{
    for (const std::size_t length : {std::size_t{12}, std::size_t{300}}) {
        SCOPED_TRACE(length);
        std::string secret(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            secret[i] = static_cast<char>('A' + i * 7 % 26);
        TPlace<TSecretBytes> place;
        TFreedMemoryLog log;
        TSecretBytes& bytes = place.Make();
        for (const char c : secret)
            bytes += c;
        TSecretBytes moved(std::move(bytes));
        bytes = std::move(moved);
        place.Destroy();
        log.Stop();
        ASSERT_FALSE(log.Overflowed());
        EXPECT_EQ(place.Bytes().find(std::string_view(secret).substr(0, 8)), std::string_view::npos);
        EXPECT_FALSE(log.Holds(std::string_view(secret).substr(0, 8)));
    }
}

void Schedule(Blowfish::TBlowCore& Core, std::string_view Key)
{
    Core.ScheduleKey(reinterpret_cast<const std::uint8_t*>(Key.data()), Key.size());
}

void Schedule(Rijndael::TRijnCore& Core, std::string_view Key)
{
    std::array<std::uint8_t, Rijndael::TRijnCore::kMaxKeySize> key{};
    std::copy(Key.begin(), Key.end(), key.begin());
    Core.ExpandKey(key, Key.size());
}

struct TKeyPair
{
    const char* Name;
    std::string First, Second;
};

const TKeyPair kBlowfishKeys[] = {
    {"OneByteThenLongest", "k", std::string(56, 'L')},
    {"LongestThenShort", std::string(56, '7'), "short key"},
};
const TKeyPair kRijndaelKeys[] = {
    {"256Then128", std::string(32, 'W'), std::string(16, 'n')},
    {"128Then256", std::string(16, 'n'), std::string(32, 'W')},
    {"192Then192", std::string(24, 'a'), std::string(24, 'b')},
};

// The core is zero once it goes, and a second key leaves the core exactly as that key alone would.
template <class TCore>
void ExpectCoreWiped(const TKeyPair& Keys)
{
    SCOPED_TRACE(Keys.Name);
    TPlace<TCore> replaced, fresh;
    TCore& core = replaced.Make();
    Schedule(core, Keys.First);
    Schedule(core, Keys.Second);
    Schedule(fresh.Make(), Keys.Second);
    EXPECT_EQ(replaced.Bytes(), fresh.Bytes()) << "the first key's schedule shows through";
    ASSERT_FALSE(IsZero(replaced.Bytes()));
    replaced.Destroy();
    fresh.Destroy();
    EXPECT_TRUE(IsZero(replaced.Bytes()));
}

TEST(CipherCoreWipeTest, KeySchedulesAreReplacedWholeAndZeroOnceTheCoreGoes)
{
    for (const TKeyPair& keys : kBlowfishKeys)
        ExpectCoreWiped<Blowfish::TBlowCore>(keys);
    for (const TKeyPair& keys : kRijndaelKeys)
        ExpectCoreWiped<Rijndael::TRijnCore>(keys);
}

// 64 bytes that only this key's schedule holds: from the middle of the core, in the S-boxes.
std::string BlowfishScheduleBytes(std::string_view Key)
{
    TPlace<Blowfish::TBlowCore> place;
    Schedule(place.Make(), Key);
    std::string bytes(place.Bytes().substr(sizeof(Blowfish::TBlowCore) / 2, 64));
    place.Destroy();
    return bytes;
}

// Round key 2, which the key alone decides (key 1 of a short 256-bit key is zero). A key text no longer than the key
// size folds into the key as it is, with zeros after it.
template <Rijndael::TKeySize Size>
std::string RijndaelScheduleBytes(std::string_view Key)
{
    std::string key(Rijndael::KeyBytes(Size), '\0');
    std::copy(Key.begin(), Key.end(), key.begin());
    TPlace<Rijndael::TRijnCore> place;
    Rijndael::TRijnCore& core = place.Make();
    Schedule(core, key);
    std::string bytes(ByteView(core.EncryptionKeys()[2].data(), 16));
    place.Destroy();
    return bytes;
}

struct TComponentCase
{
    const char* Name;
    std::string (*ScheduleBytes)(std::string_view Key);
    void (*KeyTwiceThenDrop)(std::string_view First, std::string_view Second);
};

template <Rijndael::TKeySize Size>
void RijndaelKeyTwiceThenDrop(std::string_view First, std::string_view Second)
{
    Rijndael::TRijndael cipher;
    cipher.SetKeySize(Size);
    cipher.SetKeyText(First);
    cipher.SetKeyText(Second);
}

const TComponentCase kComponentCases[] = {
    {"Blowfish", BlowfishScheduleBytes,
     [](std::string_view First, std::string_view Second) {
         Blowfish::TBlowfish cipher;
         cipher.SetKeyText(First);
         cipher.SetKeyText(Second);
     }},
    {"Rijndael128", RijndaelScheduleBytes<Rijndael::Small128>, RijndaelKeyTwiceThenDrop<Rijndael::Small128>},
    {"Rijndael256", RijndaelScheduleBytes<Rijndael::Large256>, RijndaelKeyTwiceThenDrop<Rijndael::Large256>},
};

class CipherComponentWipeTest : public ::testing::TestWithParam<TComponentCase>
{};

TEST_P(CipherComponentWipeTest, NoScheduleIsFreedUnwiped)
{
    // No longer than any key size, so neither wraps round.
    const std::string first = "first key, 16 b.", second = "second key 16 b.";
    const std::string firstBytes = GetParam().ScheduleBytes(first);
    const std::string secondBytes = GetParam().ScheduleBytes(second);
    TFreedMemoryLog log;
    GetParam().KeyTwiceThenDrop(first, second);
    log.Stop();
    ASSERT_FALSE(log.Overflowed());
    EXPECT_FALSE(log.Holds(firstBytes));
    EXPECT_FALSE(log.Holds(secondBytes));
}

INSTANTIATE_TEST_SUITE_P(All, CipherComponentWipeTest, ::testing::ValuesIn(kComponentCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The private exponent of a private key text: its digits as they lie in memory, and the start of
// its text.
struct TPrivatePart
{
    std::string Digits;
    std::string Text;
};

TPrivatePart PrivatePart(std::string_view PrivateKeyText, int KeyDigits)
{
    const std::string_view text = PrivateKeyText.substr(PrivateKeyText.find(':') + 1);
    TBigNumber d{};
    ReadKeyBytes(d, DecodeSecretBase64(text));
    TPrivatePart part{std::string(ByteView(d.data(), 4 * static_cast<std::size_t>(KeyDigits))),
                      std::string(text.substr(0, 32))};
    SecureWipe(d.data(), sizeof d);
    return part;
}

std::uint32_t EarlyClock()
{
    return 1000;
}
std::uint32_t LateClock()
{
    return 2000;
}

TEST(RsaWipeTest, PrivateExponentIsZeroOnceReplacedOrGone)
{
    TBigNumber seed1{}, seed2{};
    seed1.fill(0x12345678);
    seed2.fill(0x9ABCDEF0);
    TPlace<TRSA> place;
    TRSA& rsa = place.Make();
    rsa.SetKeyBits(kb0512);
    TFreedMemoryLog log;
    SetTimeOfDayClock(EarlyClock); // two clocks, so the second key differs from the first
    rsa.GenerateKeys(seed1, seed2);
    const TPrivatePart first = PrivatePart(rsa.PrivateKey(), rsa.KeyDigits());
    SetTimeOfDayClock(LateClock);
    rsa.GenerateKeys(seed1, seed2);
    SetTimeOfDayClock(nullptr);
    const TPrivatePart second = PrivatePart(rsa.PrivateKey(), rsa.KeyDigits());
    ASSERT_NE(first.Digits, second.Digits);
    const std::size_t at = place.Bytes().find(second.Digits);
    ASSERT_NE(at, std::string_view::npos) << "the private exponent is not where the test looks for it";
    EXPECT_EQ(place.Bytes().find(first.Digits), std::string_view::npos);
    place.Destroy();
    log.Stop();
    ASSERT_FALSE(log.Overflowed());
    EXPECT_TRUE(IsZero(place.Bytes().substr(at, second.Digits.size())));
    for (const TPrivatePart* part : {&first, &second}) {
        EXPECT_FALSE(log.Holds(part->Digits)) << "digits of d freed unwiped";
        EXPECT_FALSE(log.Holds(part->Text)) << "text of d freed unwiped";
    }
}

TEST(PasswordWipeTest, TheLongestPasswordLeavesNoShorterCopyBehind)
{
    RandSeed = 2024;
    TFreedMemoryLog log;
    const std::string password =
        GeneratePassword(true, true, true, true, kDefaultSpecialChars, 50, SharedGeneratorDraw);
    log.Stop();
    ASSERT_EQ(password.size(), 50u);
    EXPECT_FALSE(log.Holds(std::string_view(password).substr(0, 16)));
}

class CliKeyFileWipeTest : public TempDirTest
{};

// The estimate as the windows make it on every typed key: the password and its pieces that the list
// holds are copied many times, and none of those copies is freed unwiped.
TEST_F(CliKeyFileWipeTest, TheStrengthEstimateFreesNoCopyOfThePassword)
{
    const std::string password = "Zorvexqlm-correct-horse-battery-2024!";
    const std::string piece = "correct-horse-battery";
    const TWordList list = TWordList::LoadFromFile(Write("words.txt", "qwerty\n" + piece + "\nzorvexqlm\n"));
    TFreedMemoryLog log;
    {
        TUserWords words(password);
        list.OfferLines(words);
        const std::vector<TSecretBytes> taken = words.TakeWords();
        ASSERT_EQ(taken.size(), 2u);
        (void)EstimateStrength(password, taken);
    }
    log.Stop();
    ASSERT_FALSE(log.Overflowed());
    EXPECT_FALSE(log.Holds(password.substr(0, 16))) << "the password freed unwiped";
    EXPECT_FALSE(log.Holds(password.substr(20, 16))) << "its end freed unwiped";
    EXPECT_FALSE(log.Holds(piece)) << "a piece of it freed unwiped";
}

// The key file's bytes, read by the command, are not in any block it frees.
TEST_F(CliKeyFileWipeTest, KeyFilesAreWipedByEveryCommandThatReadsThem)
{
    const std::string cipherKey = "a key file of forty bytes, quite secret\n";
    const std::string keyFile = Write("cipher.key", cipherKey);
    const std::string plain = Write("plain", "some text to encrypt");
    const std::string publicKey = Path("rsa.pub"), privateKey = Path("rsa.key");
    ASSERT_EQ(RunCliWith({"rsa", "keygen", "--bits", "512", "--public", publicKey, "--private", privateKey}).Status, 0);
    ASSERT_EQ(RunCliWith({"rsa", "encrypt", "--public", publicKey, plain, Path("rsa.enc")}).Status, 0);
    const TPrivatePart rsaPart = PrivatePart(Read(privateKey), 16);
    // The PEM forms of d: its bytes most significant first, and a line of the armoured file.
    const std::string dMostSignificantFirst =
        std::string(rsaPart.Digits.rbegin(), rsaPart.Digits.rend()).substr(16, 32);
    const std::string privatePem = Path("rsa.pem");
    const std::vector<std::string> exportArgs{"rsa",      "export",  "--private",     privateKey,
                                              "--public", publicKey, "--private-pem", privatePem};
    ASSERT_EQ(RunCliWith(exportArgs).Status, 0);
    const std::vector<std::string> pemLines = LinesOf(Read(privatePem));
    const std::string pemLine = pemLines[pemLines.size() / 2];
    const std::string cipherKeyPart = cipherKey.substr(0, 32);
    // The identity's text stays held here: a copy the test freed would be in the heap for the command's
    // blocks to be given, and found in them.
    const std::string identityFile = Path("age.id");
    ASSERT_EQ(RunCliWith({"age", "keygen", "-o", identityFile}).Status, 0);
    const std::string identityText = Read(identityFile);
    const std::size_t recipientAt = identityText.find("age1"), secretAt = identityText.find("AGE-SECRET-KEY-1");
    ASSERT_NE(secretAt, std::string::npos);
    const std::string recipient = identityText.substr(recipientAt, identityText.find('\n', recipientAt) - recipientAt);
    ASSERT_EQ(RunCliWith({"age", "encrypt", "-r", recipient, plain, Path("age.enc")}).Status, 0);
    const std::string identityPart = identityText.substr(secretAt + 16, 32);
    const std::string passphrase = "a passphrase of some length, quite secret";
    const std::string passphraseFile = Write("age.pass", passphrase);

    struct TRun
    {
        std::vector<std::string> Args;
        std::vector<const std::string*> Secrets;
    };
    const TRun runs[] = {
        {{"blowfish", "encrypt", "--key-file", keyFile, plain, Path("bf.enc")}, {&cipherKeyPart}},
        {{"rijndael", "encrypt", "--key-size", "256", "--key-file", keyFile, plain, Path("rd.enc")}, {&cipherKeyPart}},
        {{"rsa", "decrypt", "--private", privateKey, Path("rsa.enc"), Path("rsa.dec")},
         {&rsaPart.Digits, &rsaPart.Text}},
        {exportArgs, {&rsaPart.Digits, &rsaPart.Text, &dMostSignificantFirst, &pemLine}},
        {{"rsa", "import", "--pem", privatePem, "--public", Path("imported.pub"), "--private", Path("imported.key")},
         {&rsaPart.Digits, &rsaPart.Text, &dMostSignificantFirst, &pemLine}},
        {{"age", "decrypt", "-i", identityFile, Path("age.enc"), Path("age.dec")}, {&identityPart}},
        {{"age", "encrypt", "-p", "--passphrase-file", passphraseFile, plain, Path("age.pass.enc")}, {&passphrase}},
    };
    for (const TRun& run : runs) {
        SCOPED_TRACE(run.Args[0] + " " + run.Args[1]);
        TFreedMemoryLog log;
        const TCliResult result = RunCliWith(run.Args);
        log.Stop();
        ASSERT_EQ(result.Status, 0) << result.Err;
        ASSERT_FALSE(log.Overflowed());
        for (const std::string* secret : run.Secrets)
            EXPECT_FALSE(log.Holds(*secret));
    }
}

// Key generation: neither the digits nor the text of d are in any block the command frees.
TEST_F(CliKeyFileWipeTest, KeygenFreesNoPrivateKey)
{
    const std::string publicKey = Path("rsa.pub"), privateKey = Path("rsa.key");
    const std::vector<std::string> args{"rsa",      "keygen",  "--bits",    "512",
                                        "--public", publicKey, "--private", privateKey};
    TFreedMemoryLog log;
    const TCliResult result = RunCliWith(args);
    log.Stop();
    ASSERT_EQ(result.Status, 0) << result.Err;
    ASSERT_FALSE(log.Overflowed());
    const TPrivatePart part = PrivatePart(Read(privateKey), 16);
    EXPECT_FALSE(log.Holds(part.Digits));
    EXPECT_FALSE(log.Holds(part.Text));
}

// An age identity: its text is not in any block the command frees, in the file or printed.
TEST_F(CliKeyFileWipeTest, AgeKeygenFreesNoIdentity)
{
    for (const bool toFile : {true, false}) {
        std::vector<std::string> args{"age", "keygen"};
        if (toFile)
            args.insert(args.end(), {"-o", Path("age.id")});
        TFreedMemoryLog log;
        const TCliResult result = RunCliWith(args);
        log.Stop();
        ASSERT_EQ(result.Status, 0) << result.Err;
        ASSERT_FALSE(log.Overflowed());
        const std::vector<std::string> lines = LinesOf(toFile ? Read(Path("age.id")) : result.Out);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_FALSE(log.Holds(lines[2].substr(16, 32))) << (toFile ? "to a file" : "to standard output");
    }
}

// Age files: the passphrase and the identity, as text and as its 32 secret bytes, are in no block
// freed while files are encrypted and decrypted with them and an identity file is written and read.
TEST_F(CliKeyFileWipeTest, AgeFreesNoPassphraseOrIdentity)
{
    const std::string passphrase = "a passphrase long enough to find";
    const std::string plain = Write("plain", std::string(100000, 'p'));
    std::string identityText, identitySecret;
    TFreedMemoryLog log;
    {
        const TSecretBytes secret(passphrase);
        Age::EncryptFile(plain, Path("p.age"), {&secret, {}, false, 10});
        Age::TDecryption byPassphrase;
        byPassphrase.AskPassphrase = [&] { return TSecretBytes(passphrase); };
        Age::DecryptFile(Path("p.age"), Path("p.out"), byPassphrase);

        const Age::TIdentity identity = Age::TIdentity::Generate();
        const TSecretBytes file = Age::IdentityFileText(identity, 0);
        Age::TDecryption byKey;
        byKey.Identities = Age::ParseIdentities(std::string_view(file.data(), file.size()));
        Age::EncryptFile(plain, Path("x.age"), {nullptr, {identity.Recipient()}});
        Age::DecryptFile(Path("x.age"), Path("x.out"), byKey);
        identityText.assign(identity.Text().c_str());
        identitySecret.assign(reinterpret_cast<const char*>(identity.Secret()), 32);
    }
    log.Stop();
    ASSERT_FALSE(log.Overflowed());
    EXPECT_EQ(Read(Path("p.out")), Read(plain));
    EXPECT_EQ(Read(Path("x.out")), Read(plain));
    EXPECT_FALSE(log.Holds(passphrase));
    EXPECT_FALSE(log.Holds(identityText.substr(16, 32))) << "the identity's text freed unwiped";
    EXPECT_FALSE(log.Holds(identitySecret)) << "the identity's bytes freed unwiped";
}

} // namespace
