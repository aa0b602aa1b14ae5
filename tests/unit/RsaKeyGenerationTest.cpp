// Key generation: exact keys for fixed draws, pinned from an independent reimplementation, and
// generated pairs of every size checked with GMP and through the component's own round trips.
#include "common/Cp1251.h"
#include "tests/unit/RsaTestSupport.h"

#include <gtest/gtest.h>

namespace {

// From tests/data/rsa_keygen_reference.py with these times of day and the fixed seeds.
struct TPinnedKeys
{
    std::uint32_t TimeOfDay;
    unsigned long E;
    const char* Public;
    const char* Private;
};

const TPinnedKeys kPinned[] = {
    {kNoon, 50001, "++11IE:I7mnLmk5CjTqxcRSW4Y8gq76jH11QShmovw1OsDN0-YXqP-xEUwAdnCyqRQh3phOYd2HPEObol87VzMFlYKaTU",
     "I7mnLmk5CjTqxcRSW4Y8gq76jH11QShmovw1OsDN0-YXqP-xEUwAdnCyqRQh3phOYd2HPEObol87VzMFlYKaTU:"
     "Pv7MiHGXhUmmsLNnt66vzATrZDJiMdYfrOKa174T4W0LuOEKORWsPHoTAvkqe1GKvYZxcrBSmIOiT+361HZrgU"},
    // 3 divides P - 1 or Q - 1 here, so the search for E moves on to 50003.
    {kNoon + 2, 50003, "++11Ik:jmUGCwI40HR+TJicM-Mu7Pbsd3VKoyReVLJuAlVCwidYKmSprvnZfXprar4ndP6lyUFpEEiLaMQnC0BMS8xFAk",
     "jmUGCwI40HR+TJicM-Mu7Pbsd3VKoyReVLJuAlVCwidYKmSprvnZfXprar4ndP6lyUFpEEiLaMQnC0BMS8xFAk:"
     "CANYqlKhnTrGiAERcuQAIhNrfepaN0khP1BP0j2v971HmTBAxMsTaJPfW1LbVMTFXqHIOUdX75ye7JqOMD8GeE"},
};

TEST(RsaKeyGeneration, FixedDrawsGiveExactlyThePinnedKeys)
{
    for (const auto& pinned : kPinned) {
        TRSA rsa;
        std::vector<std::string> statuses;
        rsa.OnStatusUpdate = [&](TRSA& Sender) { statuses.push_back(Sender.Status()); };
        int onProgress = 0;
        rsa.OnProgress = [&] { ++onProgress; }; // may or may not come in so short a search; changes nothing
        RandSeed = 12345;                       // overwritten by the time of day
        GenerateFixed(rsa, kb0512, pinned.TimeOfDay);

        EXPECT_EQ(rsa.PublicKey(), pinned.Public);
        EXPECT_EQ(rsa.PrivateKey(), pinned.Private);
        EXPECT_EQ(KeyPartNumber(SplitAtColon(rsa.PublicKey()).first), pinned.E);
        EXPECT_TRUE(rsa.PublicKeyLoaded());
        EXPECT_TRUE(rsa.PrivateKeyLoaded());
        const std::vector<std::string> expected = {"TRSA using 512 bit key", "Finding first random prime",
                                                   "Finding second random prime", "Calculating keys", "Idle"};
        EXPECT_EQ(statuses, expected);
        EXPECT_EQ(rsa.Status(), "Idle");
    }
}

// The checks that refuse unsafe keys never refuse one this program made.
TEST(RsaKeyGeneration, GeneratedKeysAreNeverRefusedAsUnsafe)
{
    for (std::uint32_t k = 0; k < 300; ++k) {
        TRSA made;
        {
            const TFixedTimeOfDay clock(k * 7919);
            made.SetKeyBits(kb0512);
            made.GenerateKeys(SteppedSeed(k, 0x9E3779B9u), SteppedSeed(~k, 0x7F4A7C15u));
        }
        TRSA loaded;
        loaded.SetKeyBits(kb0512);
        EXPECT_NO_THROW(loaded.SetPublicKey(made.PublicKey())) << "pair " << k;
        EXPECT_NO_THROW(loaded.SetPrivateKey(made.PrivateKey())) << "pair " << k;
    }
}

// Text bytes of any length: Windows-1251 Cyrillic, a zero byte, 0x98 and line breaks, repeated.
std::string TextOfLength(std::size_t length)
{
    const std::string unit = Utf8ToCp1251("Привіт, світе! Ґґ Єє Її №") + std::string("\0\x98\xFF\r\n", 5);
    std::string text;
    while (text.size() < length)
        text += unit;
    text.resize(length);
    return text;
}

class RsaKeyPairTest : public ::testing::TestWithParam<TKeyBits>
{};

TEST_P(RsaKeyPairTest, GeneratedPairIsSoundRsa)
{
    const TKeyTexts& keys = FixedKeys(GetParam());
    const int k = 16 << GetParam();
    const std::size_t cipherBlock = 4 * static_cast<std::size_t>(k), plainBlock = cipherBlock - 1;

    const auto [ePart, nPart] = SplitAtColon(keys.Public);
    const auto [nPrivatePart, dPart] = SplitAtColon(keys.Private);
    EXPECT_EQ(keys.Public.rfind("++11", 0), 0u) << "E should be 4 bytes 00 00 C3 xx";
    EXPECT_EQ(nPrivatePart, nPart);
    ASSERT_EQ(DecodeBase64(nPart).size(), cipherBlock);
    ASSERT_EQ(DecodeBase64(dPart).size(), cipherBlock);

    const mpz_class e = KeyPartNumber(ePart), n = KeyPartNumber(nPart), d = KeyPartNumber(dPart);
    EXPECT_TRUE(mpz_odd_p(e.get_mpz_t()));
    EXPECT_GE(e, 50001);
    EXPECT_GE(n, PowerOfTwo(32 * k - 2)) << "both primes have their top bit set";
    EXPECT_LT(n, PowerOfTwo(32 * k));
    gmp_randclass random(gmp_randinit_mt);
    random.seed(k);
    for (int i = 0; i < 4; ++i) {
        const mpz_class m = random.get_z_range(n);
        mpz_class c, back;
        mpz_powm(c.get_mpz_t(), m.get_mpz_t(), e.get_mpz_t(), n.get_mpz_t());
        mpz_powm(back.get_mpz_t(), c.get_mpz_t(), d.get_mpz_t(), n.get_mpz_t());
        EXPECT_EQ(back, m);
    }

    // A second component loads both texts back, as a user would.
    TRSA rsa;
    rsa.SetKeyBits(GetParam());
    rsa.SetPublicKey(keys.Public);
    rsa.SetPrivateKey(keys.Private);
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{1}, plainBlock - 1, plainBlock, plainBlock + 1, std::size_t{10000}}) {
        const std::string plain = TextOfLength(length);
        std::string cipher, back;
        rsa.EncryptText(plain, cipher);

        // Each block, padded with P bytes of value P, is M^E mod N written in 4K bytes least
        // significant first: an empty text is one block of B bytes of value B, B bytes are two.
        const std::size_t padding = plainBlock - length % plainBlock;
        const std::string padded = plain + std::string(padding, static_cast<char>(padding));
        const std::string cipherBytes = DecodeBase64(cipher);
        ASSERT_EQ(cipherBytes.size(), (length / plainBlock + 1) * cipherBlock) << length;
        for (std::size_t b = 0; b * plainBlock < padded.size(); ++b) {
            const mpz_class m = LittleEndianNumber(std::string_view(padded).substr(b * plainBlock, plainBlock));
            mpz_class c;
            mpz_powm(c.get_mpz_t(), m.get_mpz_t(), e.get_mpz_t(), n.get_mpz_t());
            ASSERT_EQ(LittleEndianNumber(std::string_view(cipherBytes).substr(b * cipherBlock, cipherBlock)), c)
                << "length " << length << " block " << b;
        }

        rsa.DecryptText(cipher, back);
        EXPECT_EQ(back, plain) << length;
    }
}

// One 2048-bit generation at most in the suite: it is the slow one.
INSTANTIATE_TEST_SUITE_P(AllSizes, RsaKeyPairTest, ::testing::Values(kb0512, kb1024, kb2048),
                         [](const auto& info) { return std::to_string(512 << info.param); });

} // namespace
