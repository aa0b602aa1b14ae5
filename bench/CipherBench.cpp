// Block-cipher throughput, each beside OpenSSL's same cipher and key (with its processor
// extensions) in the same run: the components' ECB over their 4096-byte data buffer, and the cores'
// raw ECB over 64 KiB buffers as the file slices feed them, on this processor's fastest path and on
// the portable code.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "common/CpuFeatures.h"

#include <array>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <string>
#include <type_traits>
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
    for (std::size_t i = 0; i < Ciphers::kDataBufferSize; ++i)
        cipher.Buffer()[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        if (Encrypt)
            cipher.EncryptBuffer(Ciphers::kDataBufferSize);
        else
            cipher.DecryptBuffer(Ciphers::kDataBufferSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Ciphers::kDataBufferSize));
}

constexpr std::size_t kRawSize = 64 * 1024;

void ScheduleCore(Blowfish::TBlowCore& Core, std::size_t KeyLength)
{
    const std::string key(KeyLength, 'k');
    Core.ScheduleKey(reinterpret_cast<const std::uint8_t*>(key.data()), KeyLength);
}

void ScheduleCore(Rijndael::TRijnCore& Core, std::size_t KeyLength)
{
    std::array<std::uint8_t, Rijndael::TRijnCore::kMaxKeySize> key{};
    key.fill('k');
    Core.ExpandKey(key, KeyLength);
}

// A core's ECB over a 64 KiB buffer, on the path CpuHas picks, or on the portable code when Portable.
template <class TCore>
void OursRaw(benchmark::State& state, std::size_t KeyLength, bool Encrypt, bool Portable)
{
    ForcePortable(Portable);
    TCore core;
    ScheduleCore(core, KeyLength);
    std::vector<std::uint8_t> buffer(kRawSize, 0x5a);
    const std::size_t blocks = kRawSize / (std::is_same_v<TCore, Blowfish::TBlowCore> ? 8 : 16);
    for (auto _ : state) {
        if (Encrypt)
            core.EncipherBlocks(buffer.data(), blocks);
        else
            core.DecipherBlocks(buffer.data(), blocks);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRawSize));
    ForcePortable(false);
}

// OpenSSL's Blowfish lives in the legacy provider; the default one must then be loaded by hand.
void LoadOpenSslProviders()
{
    static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* const fallback = OSSL_PROVIDER_load(nullptr, "default");
    (void)legacy;
    (void)fallback;
}

void OpenSslBuffers(benchmark::State& state, const char* Name, std::size_t KeyLength, bool Encrypt,
                    std::size_t BufferSize)
{
    LoadOpenSslProviders();
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, Name, nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const std::string key(KeyLength, 'k');
    std::vector<unsigned char> chunk(BufferSize + 64);
    if (!cipher || EVP_CipherInit_ex(ctx, cipher, nullptr, nullptr, nullptr, Encrypt) != 1 ||
        EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(KeyLength)) != 1 ||
        EVP_CipherInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                          Encrypt) != 1) {
        state.SkipWithError("OpenSSL lacks the cipher");
    } else {
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int n = 0;
        for (auto _ : state) {
            EVP_CipherUpdate(ctx, chunk.data(), &n, chunk.data(), static_cast<int>(BufferSize));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BufferSize));
    }
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
}

// One row per cipher; each gives, encrypting and decrypting: the component's chunks and OpenSSL's,
// then the core's raw ECB (fastest path and portable) and OpenSSL's over 64 KiB.
struct TCipherRow
{
    const char* Name;
    void (*Ours)(benchmark::State&, std::size_t, bool);
    void (*OursRaw)(benchmark::State&, std::size_t, bool, bool);
    const char* OpenSslName;
    std::size_t KeyLength;
};

const TCipherRow kCipherRows[] = {
    {"Blowfish-ECB", &OursChunks<Blowfish::TBlowfish>, &OursRaw<Blowfish::TBlowCore>, "BF-ECB", 16},
    // Key texts of the key's own length, so the folded key is the text and OpenSSL gets the same.
    {"Rijndael-128-ECB", &OursChunks<Rijndael::TRijndael, Rijndael::Small128>, &OursRaw<Rijndael::TRijnCore>,
     "AES-128-ECB", 16},
    {"Rijndael-192-ECB", &OursChunks<Rijndael::TRijndael, Rijndael::Med192>, &OursRaw<Rijndael::TRijnCore>,
     "AES-192-ECB", 24},
    {"Rijndael-256-ECB", &OursChunks<Rijndael::TRijndael, Rijndael::Large256>, &OursRaw<Rijndael::TRijnCore>,
     "AES-256-ECB", 32},
};

} // namespace

int main(int argc, char** argv)
{
    for (const TCipherRow& row : kCipherRows)
        for (const bool encrypt : {true, false}) {
            const std::string suffix = std::string(row.Name) + (encrypt ? "/encrypt" : "/decrypt");
            benchmark::RegisterBenchmark(("ours/" + suffix).c_str(), row.Ours, row.KeyLength, encrypt);
            benchmark::RegisterBenchmark(("openssl/" + suffix).c_str(), OpenSslBuffers, row.OpenSslName, row.KeyLength,
                                         encrypt, Ciphers::kDataBufferSize);
            benchmark::RegisterBenchmark(("ours-raw64k/" + suffix).c_str(), row.OursRaw, row.KeyLength, encrypt, false);
            benchmark::RegisterBenchmark(("ours-raw64k-portable/" + suffix).c_str(), row.OursRaw, row.KeyLength,
                                         encrypt, true);
            benchmark::RegisterBenchmark(("openssl-raw64k/" + suffix).c_str(), OpenSslBuffers, row.OpenSslName,
                                         row.KeyLength, encrypt, kRawSize);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
