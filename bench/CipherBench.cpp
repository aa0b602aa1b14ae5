// Block-cipher throughput over whole 4096-byte chunks, as the file operations feed it: each
// component's ECB beside OpenSSL's same cipher and key, in the same run.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <string>
#include <vector>

namespace {

// The component's own chunk loop on its data buffer, under a key text of KeyLength bytes and, for
// a component that has one, the KeySize setting given.
template <class TComponent, auto... KeySize>
void OursChunks(benchmark::State& state, std::size_t KeyLength, bool Encrypt)
{
    TComponent cipher;
    (cipher.SetKeySize(KeySize), ...);
    cipher.SetKeyText(std::string(KeyLength, 'k'));
    for (std::size_t i = 0; i < kChunkSize; ++i)
        cipher.Buffer()[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        if (Encrypt)
            cipher.EncryptBuffer(kChunkSize);
        else
            cipher.DecryptBuffer(kChunkSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkSize));
}

// OpenSSL's Blowfish lives in the legacy provider; the default one must then be loaded by hand.
void LoadOpenSslProviders()
{
    static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* const fallback = OSSL_PROVIDER_load(nullptr, "default");
    (void)legacy;
    (void)fallback;
}

void OpenSslChunks(benchmark::State& state, const char* Name, std::size_t KeyLength, bool Encrypt)
{
    LoadOpenSslProviders();
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, Name, nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const std::string key(KeyLength, 'k');
    std::vector<unsigned char> chunk(kChunkSize + 64);
    if (!cipher || EVP_CipherInit_ex(ctx, cipher, nullptr, nullptr, nullptr, Encrypt) != 1 ||
        EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(KeyLength)) != 1 ||
        EVP_CipherInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                          Encrypt) != 1) {
        state.SkipWithError("OpenSSL lacks the cipher");
    } else {
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int n = 0;
        for (auto _ : state) {
            EVP_CipherUpdate(ctx, chunk.data(), &n, chunk.data(), static_cast<int>(kChunkSize));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkSize));
    }
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
}

// One row per cipher; each gives four benchmarks: ours and OpenSSL's, encrypting and decrypting.
struct TCipherRow
{
    const char* Name;
    void (*Ours)(benchmark::State&, std::size_t, bool);
    const char* OpenSslName;
    std::size_t KeyLength;
};

const TCipherRow kCipherRows[] = {
    {"Blowfish-ECB", &OursChunks<Blowfish::TBlowfish>, "BF-ECB", 16},
    // Key texts of the key's own length, so the folded key is the text and OpenSSL gets the same.
    {"Rijndael-128-ECB", &OursChunks<Rijndael::TRijndael, Rijndael::Small128>, "AES-128-ECB", 16},
    {"Rijndael-192-ECB", &OursChunks<Rijndael::TRijndael, Rijndael::Med192>, "AES-192-ECB", 24},
    {"Rijndael-256-ECB", &OursChunks<Rijndael::TRijndael, Rijndael::Large256>, "AES-256-ECB", 32},
};

} // namespace

int main(int argc, char** argv)
{
    for (const TCipherRow& row : kCipherRows)
        for (const bool encrypt : {true, false}) {
            const std::string suffix = std::string(row.Name) + (encrypt ? "/encrypt" : "/decrypt");
            benchmark::RegisterBenchmark(("ours/" + suffix).c_str(), row.Ours, row.KeyLength, encrypt);
            benchmark::RegisterBenchmark(("openssl/" + suffix).c_str(), OpenSslChunks, row.OpenSslName, row.KeyLength,
                                         encrypt);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
