#pragma once
// Shared by the block-cipher tests: a scratch directory, whole files as byte strings, the
// Key/In/Out records of a vector file, OpenSSL's ciphers as the independent oracle, and the switch
// between the processor's paths and the portable code.
#include "common/CpuFeatures.h"
#include "tests/unit/OracleSupport.h"
#include "tests/unit/TempDirTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <openssl/evp.h>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

class CipherFileTest : public TempDirTest
{};

// Sets the portable switch for its lifetime, then puts it back as it was, so a test compares both
// paths in either run of the suite.
class TPortableCode
{
public:
    explicit TPortableCode(bool Portable) { ForcePortable(Portable); }
    ~TPortableCode() { ForcePortable(m_before); }
    TPortableCode(const TPortableCode&) = delete;
    TPortableCode& operator=(const TPortableCode&) = delete;

private:
    bool m_before = PortableForced();
};

inline std::string FromHex(const std::string& Hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < Hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(Hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// One record of a vector file, with its line for failure messages.
struct TCipherVector
{
    std::string Section, Key, In, Out;
    int Line;
};

// The Key/In/Out records of every [Section] of the file, bytes decoded from hexadecimal.
inline std::vector<TCipherVector> ReadCipherVectors(const std::string& FileName)
{
    std::ifstream in(FileName);
    std::vector<TCipherVector> vectors;
    TCipherVector current{};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            current.Section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find(" = ");
        const std::string name = line.substr(0, eq), value = FromHex(line.substr(eq + 3));
        if (name == "Key") {
            current.Key = value;
            current.Line = number;
        } else if (name == "In") {
            current.In = value;
        } else if (name == "Out") {
            current.Out = value;
            vectors.push_back(current);
        }
    }
    return vectors;
}

// Encrypts (or decrypts) Data with OpenSSL's cipher Name ("BF-ECB", "AES-128-CBC") under a raw key
// of any length the cipher takes, with PKCS #7 padding or none. Fails the test when OpenSSL refuses.
inline std::string OpenSslCipher(const char* Name, const std::string& Key, const std::string& IV,
                                 const std::string& Data, bool Pad, bool Encrypt = true)
{
    static const TOpenSslProviders providers;
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, Name, nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(Data.size() + 64, '\0');
    int n = 0, tail = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(Key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(IV.data());
    const bool done =
        cipher && ctx && EVP_CipherInit_ex(ctx, cipher, nullptr, nullptr, nullptr, Encrypt) == 1 &&
        EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(Key.size())) == 1 &&
        EVP_CipherInit_ex(ctx, nullptr, nullptr, key, IV.empty() ? nullptr : iv, Encrypt) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, Pad) == 1 &&
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                         reinterpret_cast<const unsigned char*>(Data.data()), static_cast<int>(Data.size())) == 1 &&
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    EXPECT_TRUE(done) << "OpenSSL " << Name << " with a " << Key.size() << "-byte key";
    out.resize(done ? static_cast<std::size_t>(n + tail) : 0);
    return out;
}
