// TRSA's settings, key loading, cipher texts and failures: every failure sets the status text and
// fires OnStatusUpdate before it raises.
#include "common/Cp1251.h"
#include "rsa/KeyText.h"
#include "tests/unit/RsaTestSupport.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <gtest/gtest.h>

namespace {

// These are the three exception classes a failing call may be required to raise. RaisedName turns
// both this value and a caught exception into the same strings, so a mismatch prints readable
// names.
enum class TRaised { InvalidKey, ConvertError, NoKeyLoaded };

// Checks each class in turn and falls back to "Exception" for any other Exception. No TRaised
// value maps to that name, so an unexpected class always fails the comparison.
const char* RaisedName(const Exception& e)
{
    if (dynamic_cast<const EInvalidKey*>(&e))
        return "EInvalidKey";
    if (dynamic_cast<const EConvertError*>(&e))
        return "EConvertError";
    if (dynamic_cast<const ENoKeyLoaded*>(&e))
        return "ENoKeyLoaded";
    return "Exception";
}

const char* RaisedName(TRaised raised)
{
    switch (raised) {
    case TRaised::InvalidKey: return "EInvalidKey";
    case TRaised::ConvertError: return "EConvertError";
    case TRaised::NoKeyLoaded: return "ENoKeyLoaded";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

// Action must raise Raised with Message after setting Status and firing the event, while no
// exception is yet in flight.
void ExpectFailure(TRSA& Rsa, const std::function<void()>& Action, TRaised Raised, const std::string& Message,
                   const std::string& Status)
{
    std::vector<std::string> seen;
    // The handler checks that the sender is Rsa itself and that no exception is unwinding yet. It
    // then records the status visible at that moment.
    Rsa.OnStatusUpdate = [&](TRSA& Sender) {
        EXPECT_EQ(&Sender, &Rsa);
        EXPECT_EQ(std::uncaught_exceptions(), 0) << "fired while the exception unwinds";
        seen.push_back(Sender.Status());
    };
    try {
        Action();
        // Reached only when Action returns normally, which counts as a failure.
        ADD_FAILURE() << "nothing raised, expected " << Message;
    } catch (const Exception& e) {
        EXPECT_STREQ(RaisedName(e), RaisedName(Raised));
        EXPECT_EQ(e.what(), Message);
    }
    // The handler captures seen by reference, and seen ends with this function. Clearing the
    // handler keeps later calls on Rsa from writing into a dead local.
    Rsa.OnStatusUpdate = nullptr;
    // Exactly one event, carrying the failure status, and the status stays set after the throw.
    EXPECT_EQ(seen, std::vector<std::string>{Status});
    EXPECT_EQ(Rsa.Status(), Status);
}

TEST(Rsa, KeyBitsSetsTheKeySizeAndItsStatus)
{
    TRSA rsa;
    // Before any size there are no digits. Afterwards each digit holds 32 bits, 16 digits per 512
    // bits, so 2048 bits gives 64.
    EXPECT_EQ(rsa.KeyDigits(), 0);
    int events = 0;
    rsa.OnStatusUpdate = [&](TRSA&) { ++events; };
    // Sizes go from largest to smallest, so each call changes the size, the digits and the status.
    const std::tuple<TKeyBits, int, const char*> sizes[] = {
        {kb2048, 64, "TRSA using 2048 bit key"},
        {kb1024, 32, "TRSA using 1024 bit key"},
        {kb0512, 16, "TRSA using 512 bit key"},
    };
    for (const auto& [bits, digits, status] : sizes) {
        rsa.SetKeyBits(bits);
        EXPECT_EQ(rsa.KeyBits(), bits);
        EXPECT_EQ(rsa.KeyDigits(), digits);
        EXPECT_EQ(rsa.Status(), status);
    }
    EXPECT_EQ(events, 3);

    // Outside the enumeration: only the event.
    rsa.SetKeyBits(static_cast<TKeyBits>(3));
    EXPECT_EQ(events, 4);
    EXPECT_EQ(rsa.KeyBits(), kb0512);
    EXPECT_EQ(rsa.KeyDigits(), 16);
    EXPECT_EQ(rsa.Status(), "TRSA using 512 bit key");
}

TEST(Rsa, WritingStatusChangesNothing)
{
    TRSA rsa;
    rsa.SetKeyBits(kb1024);
    int events = 0;
    rsa.OnStatusUpdate = [&](TRSA&) { ++events; };
    // SetStatus is accepted and ignored: the status SetKeyBits wrote stays, and no event fires.
    rsa.SetStatus("Idle");
    EXPECT_EQ(rsa.Status(), "TRSA using 1024 bit key");
    EXPECT_EQ(events, 0);
}

TEST(Rsa, KeysLoadAndReportIt)
{
    const TKeyTexts& keys = FixedKeys(kb0512);
    TRSA rsa;
    rsa.SetKeyBits(kb0512);
    std::vector<std::string> seen;
    rsa.OnStatusUpdate = [&](TRSA& Sender) { seen.push_back(Sender.Status()); };
    rsa.SetPublicKey(keys.Public);
    rsa.SetPrivateKey(keys.Private);
    // Each load fires one event with its own status text, in load order.
    EXPECT_EQ(seen, (std::vector<std::string>{"Public key loaded OK", "Private key loaded OK"}));
    EXPECT_TRUE(rsa.PublicKeyLoaded());
    EXPECT_TRUE(rsa.PrivateKeyLoaded());
    EXPECT_EQ(rsa.PublicKey(), keys.Public);
    EXPECT_EQ(rsa.PrivateKey(), keys.Private);

    // Another key size keeps the keys; only the next load is checked against it.
    rsa.SetKeyBits(kb2048);
    EXPECT_TRUE(rsa.PublicKeyLoaded());
    EXPECT_TRUE(rsa.PrivateKeyLoaded());
}

// One rejected key load. Bits is the size set just before the load, Text builds the bad text from
// the fixed 512-bit pair, and Message is both the exception text and the expected status.
struct TBadKey
{
    const char* Name;
    bool Public;
    TKeyBits Bits;
    std::function<std::string(const TKeyTexts&)> Text;
    TRaised Raised;
    const char* Message;
};

// Named helpers for cases whose text is the good key unchanged, only loaded at another size.
std::string PublicOf(const TKeyTexts& Keys)
{
    return Keys.Public;
}

std::string PrivateOf(const TKeyTexts& Keys)
{
    return Keys.Private;
}

// The fixed key's two numbers, changed, written back as a key text: the first with its significant
// digits, the second with all 16, so that only the change decides the outcome.
std::string Changed(const std::string& Text, const std::function<void(TBigNumber& First, TBigNumber& Second)>& Change)
{
    // Starts both numbers at zero, reads each part's decoded bytes into them, applies Change, then
    // encodes them again. For a public text the first number is E and the second N; for a private
    // one they are N and D.
    TBigNumber first{}, second{};
    const auto [firstPart, secondPart] = SplitAtColon(Text);
    ReadKeyBytes(first, DecodeBase64(firstPart));
    ReadKeyBytes(second, DecodeBase64(secondPart));
    Change(first, second);
    return EncodeBase64(KeyBytes(first.data(), BigDigitCount(first.data(), 16))) + ":" +
           EncodeBase64(KeyBytes(second.data(), 16));
}

// Numbers a key text may decode to, but which would leave the text readable or not round-trip.
std::function<std::string(const TKeyTexts&)> PublicWith(const std::function<void(TBigNumber& E, TBigNumber& N)>& Change)
{
    // Change is captured by value, because the returned function lives on in kBadKeys after this
    // call's reference argument is gone.
    return [Change](const TKeyTexts& k) { return Changed(k.Public, Change); };
}

std::function<std::string(const TKeyTexts&)>
PrivateWith(const std::function<void(TBigNumber& N, TBigNumber& D)>& Change)
{
    return [Change](const TKeyTexts& k) { return Changed(k.Private, Change); };
}

void SetNumber(TBigNumber& Number, TDigit Value)
{
    // Clears every digit, then sets the lowest, so Number equals Value: 65536 gives an even
    // exponent, and 1 and 0 the two trivial ones.
    Number = {};
    Number[0] = Value;
}

// The cases fall into three groups. First, texts that do not parse: no colon and empty raise
// EInvalidKey, while a character the decoder refuses, such as a line break or a second colon,
// raises EConvertError. Second, texts whose part lengths fit no loaded size. Third, well-formed
// texts of the right length whose numbers are unsafe.
const TBadKey kBadKeys[] = {
    {"PublicWithoutColon", true, kb0512, [](const TKeyTexts& k) { return SplitAtColon(k.Public).second; },
     TRaised::InvalidKey, "Public key not valid"},
    {"PublicEmpty", true, kb0512, [](const TKeyTexts&) { return std::string(); }, TRaised::InvalidKey,
     "Public key not valid"},
    {"PublicExponentUndecodable", true, kb0512, [](const TKeyTexts& k) { return "=" + k.Public; },
     TRaised::ConvertError, "Public key not valid"},
    {"PublicWithLf", true, kb0512, [](const TKeyTexts& k) { return k.Public + "\n"; }, TRaised::ConvertError,
     "Public key not valid"},
    {"PublicWithCrLf", true, kb0512, [](const TKeyTexts& k) { return k.Public + "\r\n"; }, TRaised::ConvertError,
     "Public key not valid"},
    {"PublicWithSecondColon", true, kb0512, [](const TKeyTexts& k) { return k.Public + ":"; }, TRaised::ConvertError,
     "Public key not valid"},
    {"PublicOfOtherSize", true, kb1024, PublicOf, TRaised::InvalidKey, "Public key has incorrect length"},
    {"PublicModulusShort", true, kb0512, [](const TKeyTexts& k) { return k.Public.substr(0, k.Public.size() - 3); },
     TRaised::InvalidKey, "Public key has incorrect length"},
    // 65 bytes before the colon: one more than 4K.
    {"PublicExponentLong", true, kb0512,
     [](const TKeyTexts& k) { return EncodeBase64(std::string(65, '\x01')) + ":" + SplitAtColon(k.Public).second; },
     TRaised::InvalidKey, "Public key has incorrect length"},
    {"PrivateWithoutColon", false, kb0512, [](const TKeyTexts& k) { return SplitAtColon(k.Private).first; },
     TRaised::InvalidKey, "Private key not valid"},
    {"PrivateWithLf", false, kb0512, [](const TKeyTexts& k) { return k.Private + "\n"; }, TRaised::ConvertError,
     "Private key not valid"},
    {"PrivateModulusUndecodable", false, kb0512, [](const TKeyTexts& k) { return "\xD0" + k.Private; },
     TRaised::ConvertError, "Private key not valid"},
    {"PrivateOfOtherSize", false, kb2048, PrivateOf, TRaised::InvalidKey, "Private key has incorrect length"},
    {"PrivateExponentShort", false, kb0512,
     [](const TKeyTexts& k) { return k.Private.substr(0, k.Private.size() - 6); }, TRaised::InvalidKey,
     "Private key has incorrect length"},
    // E = 1 would "encrypt" to the text itself, E = 0 every block to 1; an even E has no inverse.
    {"PublicExponentOne", true, kb0512, PublicWith([](TBigNumber& e, TBigNumber&) { SetNumber(e, 1); }),
     TRaised::InvalidKey, kPublicExponentUnsafe},
    {"PublicExponentZero", true, kb0512, PublicWith([](TBigNumber& e, TBigNumber&) { SetNumber(e, 0); }),
     TRaised::InvalidKey, kPublicExponentUnsafe},
    {"PublicExponentEven", true, kb0512, PublicWith([](TBigNumber& e, TBigNumber&) { SetNumber(e, 65536); }),
     TRaised::InvalidKey, kPublicExponentUnsafe},
    {"PublicModulusEven", true, kb0512, PublicWith([](TBigNumber&, TBigNumber& n) { n[0] &= ~1u; }),
     TRaised::InvalidKey, kPublicModulusUnsafe},
    {"PublicModulusZero", true, kb0512, PublicWith([](TBigNumber&, TBigNumber& n) { n = {}; }), TRaised::InvalidKey,
     kPublicModulusUnsafe},
    // A modulus whose top byte is zero is below some blocks of the key size less one byte.
    {"PublicModulusBelowTheKeySize", true, kb0512, PublicWith([](TBigNumber&, TBigNumber& n) { n[15] >>= 8; }),
     TRaised::InvalidKey, kPublicModulusUnsafe},
    {"PrivateModulusEven", false, kb0512, PrivateWith([](TBigNumber& n, TBigNumber&) { n[0] &= ~1u; }),
     TRaised::InvalidKey, kPrivateModulusUnsafe},
    {"PrivateExponentIsTheModulus", false, kb0512, PrivateWith([](TBigNumber& n, TBigNumber& d) { d = n; }),
     TRaised::InvalidKey, kPrivateExponentUnsafe},
    {"PrivateExponentZero", false, kb0512, PrivateWith([](TBigNumber&, TBigNumber& d) { d = {}; }), TRaised::InvalidKey,
     kPrivateExponentUnsafe},
};

// gtest prints a parameter through PrintTo when it reports a failing instance, so failures show
// the case's Name.
void PrintTo(const TBadKey& Bad, std::ostream* Out)
{
    *Out << Bad.Name;
}

class RsaBadKeyTest : public ::testing::TestWithParam<TBadKey>
{};

TEST_P(RsaBadKeyTest, FailsWithItsMessageAndLeavesTheKeyUnloaded)
{
    const TBadKey& bad = GetParam();
    const TKeyTexts& keys = FixedKeys(kb0512);
    TRSA rsa;
    rsa.SetKeyBits(kb0512);
    // Both good keys are loaded first, so the test can show that a failed load leaves the other
    // key's flag and the last good text in place.
    rsa.SetPublicKey(keys.Public);
    rsa.SetPrivateKey(keys.Private);
    // Changing the size keeps loaded keys, as KeysLoadAndReportIt shows, so only the bad load
    // below meets the new size.
    rsa.SetKeyBits(bad.Bits);
    const std::string text = bad.Text(keys);
    ExpectFailure(
        rsa, [&] { bad.Public ? rsa.SetPublicKey(text) : rsa.SetPrivateKey(text); }, bad.Raised, bad.Message,
        bad.Message);
    EXPECT_FALSE(bad.Public ? rsa.PublicKeyLoaded() : rsa.PrivateKeyLoaded());
    EXPECT_TRUE(bad.Public ? rsa.PrivateKeyLoaded() : rsa.PublicKeyLoaded()) << "the other key keeps its flag";
    EXPECT_EQ(bad.Public ? rsa.PublicKey() : rsa.PrivateKey(), bad.Public ? keys.Public : keys.Private)
        << "a failed load keeps the last good text";
}

INSTANTIATE_TEST_SUITE_P(All, RsaBadKeyTest, ::testing::ValuesIn(kBadKeys),
                         [](const auto& info) { return std::string(info.param.Name); });

// The size KeyTextBits names is the one at which the setters take the text; at every other size
// they fail with their length message, which is what the RSA window offers to mend.
TEST(Rsa, KeyTextBitsNamesTheOneSizeWhoseLengthsTheTextHas)
{
    // For each fixed pair and each of its two texts, the setters accept the text at exactly the
    // size KeyTextBits names and give the length message at the other two.
    for (const TKeyBits bits : {kb0512, kb1024}) {
        const TKeyTexts& keys = FixedKeys(bits);
        for (const bool isPublic : {true, false}) {
            const std::string& text = isPublic ? keys.Public : keys.Private;
            EXPECT_EQ(KeyTextBits(text), bits);
            for (const TKeyBits size : {kb0512, kb1024, kb2048}) {
                // A fresh component for each size, so that one load cannot affect the next.
                TRSA rsa;
                rsa.SetKeyBits(size);
                const auto load = [&] { isPublic ? rsa.SetPublicKey(text) : rsa.SetPrivateKey(text); };
                if (size == bits) {
                    EXPECT_NO_THROW(load());
                    continue;
                }
                const char* message = isPublic ? kPublicKeyIncorrectLength : kPrivateKeyIncorrectLength;
                ExpectFailure(rsa, load, TRaised::InvalidKey, message, message);
            }
        }
    }
}

TEST(Rsa, KeyTextBitsNamesNoSizeForWhatNoSizeTakes)
{
    const TKeyTexts& keys = FixedKeys(kb0512);
    const auto [e, n] = SplitAtColon(keys.Public);
    // Each text either fails to parse or has part lengths that no key size takes; an exponent part
    // longer than the modulus part is one of the latter.
    const std::string texts[] = {
        "",
        n,                                                // no colon
        "=" + keys.Public,                                // the first part does not decode
        keys.Public + "\n",                               // nor does the second
        n + ":" + e,                                      // the first part longer than the second
        e + ":" + EncodeBase64(std::string(100, '\x01')), // no key size has 100 bytes
    };
    for (const std::string& text : texts)
        EXPECT_EQ(KeyTextBits(text), std::nullopt) << '"' << text << '"';
}

TEST(Rsa, OperationsWithoutTheirKeyOrKeySizeFail)
{
    TRSA rsa;
    rsa.SetKeyBits(kb0512);
    // The "untouched" sentinel shows that a failed operation leaves its output string as it was.
    std::string out = "untouched";
    ExpectFailure(
        rsa, [&] { rsa.EncryptText("text", out); }, TRaised::NoKeyLoaded, "Public key not loaded",
        "Public key not loaded");
    ExpectFailure(
        rsa, [&] { rsa.DecryptText("text", out); }, TRaised::NoKeyLoaded, "Private key not loaded",
        "Private key not loaded");
    EXPECT_EQ(out, "untouched");

    // Before any KeyBits there is no block size: nothing is generated, and no length fits, not
    // even an empty pair.
    TRSA unsized;
    // Without SetKeyBits even ":" fails: its two empty parts still have lengths, and none matches
    // when there is no size.
    ExpectFailure(
        unsized, [&] { unsized.GenerateKeys(TBigNumber{}, TBigNumber{}); }, TRaised::InvalidKey, "Key size not set",
        "Key size not set");
    ExpectFailure(
        unsized, [&] { unsized.SetPublicKey(":"); }, TRaised::InvalidKey, "Public key has incorrect length",
        "Public key has incorrect length");
}

// Cipher texts that must not decrypt, for a 512-bit key: 64-byte blocks.
struct TBadCipher
{
    // Status and Message differ only for wrong lengths: the status then reads "String not valid"
    // and the exception "String has incorrect length".
    const char* Name;
    std::function<std::string(const std::string& Good)> Text;
    const char* Status;
    const char* Message;
};

// For a 512-bit key each cipher block is 4K = 64 bytes, and 63 bytes, 65 bytes, and a good text
// plus 63 bytes are not whole multiples of 64. Line breaks and "=" are characters the decoder
// refuses.
const TBadCipher kBadCiphers[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "String not valid", "String has incorrect length"},
    {"ShortOfOneBlock", [](const std::string&) { return EncodeBase64(std::string(63, 'x')); }, "String not valid",
     "String has incorrect length"},
    {"OneByteOverABlock", [](const std::string&) { return EncodeBase64(std::string(65, 'x')); }, "String not valid",
     "String has incorrect length"},
    {"PartialLastBlock",
     [](const std::string& good) { return EncodeBase64(DecodeBase64(good) + std::string(63, '\0')); },
     "String not valid", "String has incorrect length"},
    {"TrailingLineBreak", [](const std::string& good) { return good + "\r\n"; }, "String not valid",
     "String not valid"},
    {"PaddingCharacter", [](const std::string& good) { return good + "=="; }, "String not valid", "String not valid"},
    // A whole block of zero bytes decrypts to zero: last byte 0 is no padding.
    {"ZeroBlock", [](const std::string&) { return EncodeBase64(std::string(64, '\0')); },
     "Decryption failed: wrong key or damaged text", "Decryption failed: wrong key or damaged text"},
    {"DamagedLastBlock",
     [](const std::string& good) {
         std::string bytes = DecodeBase64(good);
         // 100 plain bytes make 100 / 63 + 1 = 2 blocks, which is 128 cipher bytes. Index 128 - 40
         // = 88 lies in the last block, so the flipped bit changes only that block.
         bytes[bytes.size() - 40] ^= 0x10;
         return EncodeBase64(bytes);
     },
     "Decryption failed: wrong key or damaged text", "Decryption failed: wrong key or damaged text"},
};

void PrintTo(const TBadCipher& Bad, std::ostream* Out)
{
    *Out << Bad.Name;
}

class RsaBadCipherTest : public ::testing::TestWithParam<TBadCipher>
{};

TEST_P(RsaBadCipherTest, FailsAndLeavesThePlainText)
{
    const TKeyTexts& keys = FixedKeys(kb0512);
    TRSA rsa;
    rsa.SetKeyBits(kb0512);
    rsa.SetPublicKey(keys.Public);
    rsa.SetPrivateKey(keys.Private);
    std::string good;
    // A two-block cipher text, as traced at DamagedLastBlock, from which each case builds its bad
    // input.
    rsa.EncryptText(std::string(100, 'a'), good);
    const std::string cipher = GetParam().Text(good);
    std::string plain = "untouched";
    ExpectFailure(
        rsa, [&] { rsa.DecryptText(cipher, plain); }, TRaised::ConvertError, GetParam().Message, GetParam().Status);
    EXPECT_EQ(plain, "untouched");
}

INSTANTIATE_TEST_SUITE_P(All, RsaBadCipherTest, ::testing::ValuesIn(kBadCiphers),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Rsa, WrongPrivateKeyIsReportedNotDecrypted)
{
    TRSA sender, receiver;
    sender.SetKeyBits(kb0512);
    receiver.SetKeyBits(kb0512);
    // The two fixed 512-bit pairs come from different times of day, so receiver's private key does
    // not match sender's public key.
    sender.SetPublicKey(FixedKeys(kb0512, kNoon).Public);
    receiver.SetPrivateKey(FixedKeys(kb0512, kNoon + 2).Private);
    // Even the empty text encrypts to one whole padded block, so each length gives decryption
    // something to refuse.
    for (const char* text : {"", "short", "a text of some length that spans two blocks of the 512-bit key, at least"}) {
        std::string cipher, plain = "untouched";
        sender.EncryptText(text, cipher);
        ExpectFailure(
            receiver, [&] { receiver.DecryptText(cipher, plain); }, TRaised::ConvertError,
            "Decryption failed: wrong key or damaged text", "Decryption failed: wrong key or damaged text");
        EXPECT_EQ(plain, "untouched");
    }
}

// A D below 2^(32(K-1)) has a zero top digit. Built here with GMP: D is chosen small and E is its
// inverse. Written with all K digits it loads and decrypts; with its significant digits only, as
// generated keys once were, the loader refuses it.
TEST(Rsa, PrivateExponentWithZeroTopDigitIsWrittenInFull)
{
    mpz_class p, q,
        d("100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "0000007");
    // Both primes lie just above 2^255, so N = P * Q lies between 2^510 and 2^512 and is a 512-bit
    // modulus of 16 digits.
    mpz_nextprime(p.get_mpz_t(), mpz_class(PowerOfTwo(255) + 12345).get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), mpz_class(PowerOfTwo(255) + 987654321).get_mpz_t());
    const mpz_class phi = (p - 1) * (q - 1);
    mpz_class e, gcd;
    // D must be coprime to phi for mpz_invert to find an E with E * D = 1 mod phi.
    mpz_gcd(gcd.get_mpz_t(), d.get_mpz_t(), phi.get_mpz_t());
    ASSERT_EQ(gcd, 1);
    mpz_invert(e.get_mpz_t(), d.get_mpz_t(), phi.get_mpz_t());
    // Below 2^480 = 2^(32 * 15), D's sixteenth digit is zero, which is the case under test.
    ASSERT_LT(d, PowerOfTwo(32 * 15));

    // Copies the NumberDigits digits of z into a zeroed TBigNumber.
    const auto number = [](const mpz_class& z) {
        TBigNumber n{};
        const TDigits digits = ToDigits(z, NumberDigits);
        std::copy(digits.begin(), digits.end(), n.begin());
        return n;
    };
    const TBigNumber bigN = number(p * q), bigD = number(d), bigE = number(e);
    // Written with all 16 digits, D takes 64 bytes, least significant first, so its zero top digit
    // is the last four bytes.
    const std::string privateText = PrivateKeyText(bigN, bigD, 16);
    const std::string dBytes = DecodeBase64(SplitAtColon(privateText).second);
    ASSERT_EQ(dBytes.size(), 64u);
    EXPECT_EQ(dBytes.substr(60), std::string(4, '\0')) << "the top digit is the last group";
    EXPECT_EQ(KeyPartNumber(SplitAtColon(privateText).second), d);

    TRSA rsa;
    rsa.SetKeyBits(kb0512);
    rsa.SetPublicKey(PublicKeyText(bigE, bigN));
    rsa.SetPrivateKey(privateText);
    const std::string plain = Utf8ToCp1251("Ключ із нульовою старшою цифрою");
    std::string cipher, back;
    rsa.EncryptText(plain, cipher);
    rsa.DecryptText(cipher, back);
    EXPECT_EQ(back, plain);

    // Only the 15 significant digits give 60 bytes, which the 512-bit length check refuses.
    const std::string shortText = SplitAtColon(privateText).first + ":" + EncodeBase64(KeyBytes(bigD.data(), 15));
    ExpectFailure(
        rsa, [&] { rsa.SetPrivateKey(shortText); }, TRaised::InvalidKey, "Private key has incorrect length",
        "Private key has incorrect length");
}

// A prime modulus gives away phi(N) = N - 1 and with it the private exponent, so such a public key is
// refused at every size: here the largest prime below the size's power of two. Its test draws from
// the shared generator, which it leaves as it found it.
TEST(Rsa, APublicKeyWithAPrimeModulusIsRefused)
{
    const struct
    {
        // Below is how far the prime lies under 2^Size. GMP's probabilistic test with 30
        // repetitions confirms each prime before the test relies on it.
        TKeyBits Bits;
        unsigned long Size, Below;
    } primes[] = {{kb0512, 512, 569}, {kb1024, 1024, 105}, {kb2048, 2048, 1557}};
    for (const auto& prime : primes) {
        const mpz_class n = PowerOfTwo(prime.Size) - prime.Below;
        ASSERT_NE(mpz_probab_prime_p(n.get_mpz_t(), 30), 0) << prime.Size;
        TBigNumber e{}, bigN{};
        // A small odd exponent, so only the prime modulus can decide the outcome.
        e[0] = 65537;
        const TDigits digits = ToDigits(n, NumberDigits);
        std::copy_n(digits.begin(), NumberDigits, bigN.begin());
        TRSA rsa;
        rsa.SetKeyBits(prime.Bits);
        // The modulus check draws from the shared RandSeed. Setting a known value here lets the
        // check after the call show that it was put back.
        RandSeed = 20240229;
        ExpectFailure(
            rsa, [&] { rsa.SetPublicKey(PublicKeyText(e, bigN)); }, TRaised::InvalidKey, kPublicModulusPrime,
            kPublicModulusPrime);
        EXPECT_EQ(RandSeed, 20240229u) << prime.Size;
        EXPECT_FALSE(rsa.PublicKeyLoaded()) << prime.Size;
    }
}

TEST(Rsa, SignatureIsKeptWithoutAStatusChange)
{
    TRSA rsa;
    rsa.SetKeyBits(kb0512);
    int events = 0;
    rsa.OnStatusUpdate = [&](TRSA&) { ++events; };
    const std::string signature = EncodeBase64(std::string(64, '\x5A'));
    // A 64-byte signature is one 512-bit block; keeping it touches neither the status nor the
    // event.
    rsa.SetSignature(signature);
    EXPECT_EQ(rsa.Signature(), signature);
    EXPECT_EQ(rsa.Status(), "TRSA using 512 bit key");
    EXPECT_EQ(events, 0);

    // Each failing set raises EConvertError with a matching status, and the last good signature
    // stays, as checked at the end.
    ExpectFailure(
        rsa, [&] { rsa.SetSignature(signature + "\n"); }, TRaised::ConvertError, "Signature not valid",
        "Signature not valid");
    ExpectFailure(
        rsa, [&] { rsa.SetSignature(EncodeBase64(std::string(65, '\x5A'))); }, TRaised::ConvertError,
        "Signature has incorrect length", "Signature has incorrect length");
    EXPECT_EQ(rsa.Signature(), signature);
}

} // namespace
