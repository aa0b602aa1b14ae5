// TRijndael's files against OpenSSL's AES: the key text folded to 16, 24 or 32 bytes, the data
// padded to whole blocks here, OpenSSL enciphering without padding of its own. ECB over files
// around the chunk and block edges, and the chaining modes with a loaded IV.
#include "ciphers/Rijndael.h"
#include "tests/unit/CipherTestSupport.h"

namespace {

using Rijndael::TRijndael;

struct TKeySizeCase
{
    Rijndael::TKeySize Size;
    std::size_t Bytes;
    const char* Ecb;
    const char* Cbc;
    const char* Cfb; // full 128-bit feedback
    const char* Ofb;
};

constexpr TKeySizeCase kKeySizes[] = {
    {Rijndael::Small128, 16, "AES-128-ECB", "AES-128-CBC", "AES-128-CFB", "AES-128-OFB"},
    {Rijndael::Med192, 24, "AES-192-ECB", "AES-192-CBC", "AES-192-CFB", "AES-192-OFB"},
    {Rijndael::Large256, 32, "AES-256-ECB", "AES-256-CBC", "AES-256-CFB", "AES-256-OFB"},
};

// Key text lengths: one byte, just under, at and over each key size, long texts folded many times.
constexpr std::size_t kKeyLengths[] = {1, 15, 16, 17, 24, 25, 32, 33, 100, 255};
constexpr std::size_t kFileSizes[] = {0, 1, 15, 16, 17, 4095, 4096, 4097, (1 << 20) + 5};

// Byte i of the text is XORed onto byte i mod K of K zero bytes.
std::string FoldKey(const std::string& Text, std::size_t K)
{
    std::string key(K, '\0');
    for (std::size_t i = 0; i < Text.size(); ++i)
        key[i % K] = static_cast<char>(key[i % K] ^ Text[i]);
    return key;
}

std::string Pad(const std::string& Plain)
{
    const std::size_t p = 16 - Plain.size() % 16;
    return Plain + std::string(p, static_cast<char>(p));
}

class RijndaelDifferentialTest : public CipherFileTest
{
protected:
    std::string EncryptFile(const std::string& Plain)
    {
        m_cipher.EncryptFile(Write("plain", Plain), Path("cipher"));
        return Read(Path("cipher"));
    }

    std::string DecryptFile()
    {
        m_cipher.DecryptFile(Path("cipher"), Path("back"));
        return Read(Path("back"));
    }

    TRijndael m_cipher;
    std::mt19937 m_rng{2024};
};

TEST_F(RijndaelDifferentialTest, EcbFilesEqualOpenSslUnderTheFoldedKey)
{
    for (std::size_t s = 0; s < std::size(kKeySizes); ++s) {
        const auto& keySize = kKeySizes[s];
        for (std::size_t f = 0; f < std::size(kFileSizes); ++f) {
            const std::size_t keyLength = kKeyLengths[(f + 3 * s) % std::size(kKeyLengths)];
            const std::string keyText = RandomBytes(m_rng, keyLength);
            const std::string plain = RandomBytes(m_rng, kFileSizes[f]);
            SCOPED_TRACE(std::string(keySize.Ecb) + ", key text of " + std::to_string(keyLength) + " bytes, file of " +
                         std::to_string(plain.size()));
            m_cipher.SetKeySize(keySize.Size);
            m_cipher.SetKeyText(keyText);

            const std::string cipher = EncryptFile(plain);
            EXPECT_EQ(cipher.size(), 16 * (plain.size() / 16 + 1));
            EXPECT_TRUE(cipher == OpenSslCipher(keySize.Ecb, FoldKey(keyText, keySize.Bytes), "", Pad(plain), false));
            EXPECT_TRUE(DecryptFile() == plain);
        }
    }
}

// The register carries from block to block and chunk to chunk; decryption starts from the same IV.
TEST_F(RijndaelDifferentialTest, ChainingModesEqualOpenSslFromTheSameIv)
{
    for (const auto& keySize : kKeySizes) {
        const std::string keyText = RandomBytes(m_rng, 40);
        const std::string key = FoldKey(keyText, keySize.Bytes);
        m_cipher.SetKeySize(keySize.Size);
        m_cipher.SetKeyText(keyText);
        const std::pair<Rijndael::TCipherMode, const char*> modes[] = {
            {Rijndael::CBC, keySize.Cbc}, {Rijndael::CFB, keySize.Cfb}, {Rijndael::OFB, keySize.Ofb}};
        for (const auto& [mode, name] : modes) {
            m_cipher.SetCipherMode(mode);
            for (const std::size_t size : {0, 17, 4096, 3 * 4096 + 5}) {
                SCOPED_TRACE(std::string(name) + ", file of " + std::to_string(size));
                const std::string iv = RandomBytes(m_rng, 16), plain = RandomBytes(m_rng, size);
                const auto ivBytes =
                    std::span<const std::uint8_t, 16>(reinterpret_cast<const std::uint8_t*>(iv.data()), 16);
                m_cipher.SetIV(ivBytes);
                EXPECT_TRUE(EncryptFile(plain) == OpenSslCipher(name, key, iv, Pad(plain), false));
                m_cipher.SetIV(ivBytes);
                EXPECT_TRUE(DecryptFile() == plain);
            }
        }
    }
}

// Nothing resets the register between file operations: a second file continues the first's stream.
TEST_F(RijndaelDifferentialTest, ChainingCarriesOverToTheNextFile)
{
    const std::string keyText = "carry over", iv(16, '\x5a');
    m_cipher.SetKeySize(Rijndael::Med192);
    m_cipher.SetKeyText(keyText);
    const std::pair<Rijndael::TCipherMode, const char*> modes[] = {
        {Rijndael::CBC, "AES-192-CBC"}, {Rijndael::CFB, "AES-192-CFB"}, {Rijndael::OFB, "AES-192-OFB"}};
    for (const auto& [mode, name] : modes) {
        SCOPED_TRACE(name);
        m_cipher.SetCipherMode(mode);
        m_cipher.SetIV(std::span<const std::uint8_t, 16>(reinterpret_cast<const std::uint8_t*>(iv.data()), 16));
        const std::string first = RandomBytes(m_rng, 5000), second = RandomBytes(m_rng, 33);
        std::string cipher = EncryptFile(first);
        cipher += EncryptFile(second);
        EXPECT_TRUE(cipher == OpenSslCipher(name, FoldKey(keyText, 24), iv, Pad(first) + Pad(second), false));
    }
}

} // namespace
