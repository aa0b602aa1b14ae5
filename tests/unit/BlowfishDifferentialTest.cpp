// The Blowfish component against OpenSSL: ECB files of every size class under random keys of 1 to
// 56 bytes, and CBC, CFB and OFB with an IV carried across chunks and from one file to the next.
#include "ciphers/Blowfish.h"
#include "tests/unit/CipherTestSupport.h"

namespace {

using Blowfish::TBlowfish;

std::string Padded(const std::string& Plain)
{
    const std::size_t p = 8 - Plain.size() % 8;
    return Plain + std::string(p, static_cast<char>(p));
}

// OpenSSL's Blowfish takes keys of 4 bytes and more. The schedule reads a key cyclically, so a
// shorter key k is the same key as k repeated to a multiple of its length; OpenSSL gets that form.
std::string OpenSslKey(const std::string& Key)
{
    std::string key = Key;
    while (key.size() < 4)
        key += Key;
    return key;
}

class BlowfishDifferentialTest : public CipherFileTest
{
protected:
    std::string EncryptFile(TBlowfish& Cipher, const std::string& Plain, const std::string& Name)
    {
        Cipher.EncryptFile(Write(Name + ".plain", Plain), Path(Name + ".bf"));
        return Read(Path(Name + ".bf"));
    }

    std::string DecryptFile(TBlowfish& Cipher, const std::string& Name)
    {
        Cipher.DecryptFile(Path(Name + ".bf"), Path(Name + ".back"));
        return Read(Path(Name + ".back"));
    }
};

TEST_F(BlowfishDifferentialTest, EcbFilesEqualOpenSslOfThePaddedInput)
{
    std::mt19937 rng(2024);
    const std::size_t sizes[] = {0, 1, 7, 8, 15, 16, 4095, 4096, 4097, (1u << 20) + 5};
    std::size_t keyLength = 1;
    for (const std::size_t size : sizes) {
        for (int round = 0; round < 6; ++round, keyLength = keyLength % 56 + 1) {
            const std::string key = RandomBytes(rng, keyLength);
            const std::string plain = RandomBytes(rng, size);
            TBlowfish cipher;
            cipher.SetKeyText(key);
            const std::string ours = EncryptFile(cipher, plain, "f");
            EXPECT_EQ(ours, OpenSslCipher("BF-ECB", OpenSslKey(key), "", plain, true))
                << size << " bytes, " << key.size() << "-byte key";
            EXPECT_EQ(DecryptFile(cipher, "f"), plain) << size << " bytes, " << key.size() << "-byte key";
            if (size > 4096)
                break; // one key is enough for the large file; the short ones cover the key lengths
        }
    }
}

// The variable-key-length vectors stop at 24 bytes; the cyclic reading holds for every length.
TEST_F(BlowfishDifferentialTest, EveryKeyLengthFromOneToFiftySix)
{
    std::mt19937 rng(56);
    const std::string plain = RandomBytes(rng, 40);
    for (std::size_t length = 1; length <= 56; ++length) {
        const std::string key = RandomBytes(rng, length);
        TBlowfish cipher;
        cipher.SetKeyText(key);
        EXPECT_EQ(EncryptFile(cipher, plain, "k"), OpenSslCipher("BF-ECB", OpenSslKey(key), "", plain, true))
            << length << "-byte key";
    }
}

struct TModeCase
{
    Blowfish::TCipherMode Mode;
    const char* OpenSslName;
};

class BlowfishModeTest : public BlowfishDifferentialTest, public ::testing::WithParamInterface<TModeCase>
{};

// Two files in a row through one component: the second continues the first's chain, as one
// OpenSSL stream over both padded inputs does. Decryption with the same IV undoes both in order.
TEST_P(BlowfishModeTest, ChainsLikeOpenSslAcrossChunksAndFiles)
{
    std::mt19937 rng(static_cast<unsigned>(GetParam().Mode));
    const std::string key = RandomBytes(rng, 16), iv = RandomBytes(rng, 8);
    const std::string first = RandomBytes(rng, 3 * 4096 + 21), second = RandomBytes(rng, 100);
    const auto ivBytes = std::span<const std::uint8_t, 8>(reinterpret_cast<const std::uint8_t*>(iv.data()), 8);

    TBlowfish encryptor;
    encryptor.SetKeyText(key);
    encryptor.SetCipherMode(GetParam().Mode);
    encryptor.SetIV(ivBytes);
    std::string ours = EncryptFile(encryptor, first, "a");
    ours += EncryptFile(encryptor, second, "b");
    EXPECT_EQ(ours, OpenSslCipher(GetParam().OpenSslName, key, iv, Padded(first) + Padded(second), false));

    TBlowfish decryptor;
    decryptor.SetKeyText(key);
    decryptor.SetCipherMode(GetParam().Mode);
    decryptor.SetIV(ivBytes);
    EXPECT_EQ(DecryptFile(decryptor, "a"), first);
    EXPECT_EQ(DecryptFile(decryptor, "b"), second);
}

INSTANTIATE_TEST_SUITE_P(Modes, BlowfishModeTest,
                         ::testing::Values(TModeCase{Blowfish::CBC, "BF-CBC"}, TModeCase{Blowfish::CFB, "BF-CFB"},
                                           TModeCase{Blowfish::OFB, "BF-OFB"}),
                         [](const auto& info) { return std::string(info.param.OpenSslName).substr(3); });

} // namespace
