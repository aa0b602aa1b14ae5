// Throughput of every hash algorithm on 64 KiB buffers, beside OpenSSL's EVP digests and
// libgcrypt's digests in the same run, with their processor extensions on. bench/report.py runs it
// twice: as is, and with VEXILOCK_CPU=portable for our portable code.
#include "hash/CryptoAPI.h"

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <string>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

const std::string& Buffer()
{
    static const std::string buffer = [] {
        std::string b(kBufferSize, '\0');
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<char>(i * 131 + 7);
        return b;
    }();
    return buffer;
}

// Bytes per second, and cycles per byte at the clock rate the benchmark library reads for the processor
// (its nominal rate: under turbo or throttling the true count differs by the same factor for every row).
void CountBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
    const double cyclesPerSecond = benchmark::CPUInfo::Get().cycles_per_second;
    state.counters["cycles/byte"] = benchmark::Counter(
        kBufferSize / cyclesPerSecond, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One digest through the library's interface; Passes 0 keeps HashInit's own.
void Ours(benchmark::State& state, std::uint32_t hashType, std::int32_t passes)
{
    THashContext context;
    std::string digest;
    for (auto _ : state) {
        int code = HashInit(&context, hashType);
        if (passes != 0)
            context.Passes = passes;
        code |= HashUpdate(&context, Buffer().data(), kBufferSize);
        code |= HashFinal(&context, digest);
        if (code != HASH_NOERROR) {
            state.SkipWithError("the hash library refused the type");
            return;
        }
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state);
}

void OpenSsl(benchmark::State& state, const char* name)
{
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md) {
        state.SkipWithError("OpenSSL has no such digest");
        return;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, Buffer().data(), kBufferSize);
        EVP_DigestFinal_ex(ctx, out, &length);
        benchmark::DoNotOptimize(out);
    }
    CountBytes(state);
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
}

void Gcrypt(benchmark::State& state, const char* name)
{
    const int algorithm = gcry_md_map_name(name);
    gcry_md_hd_t md = nullptr;
    if (algorithm == 0 || gcry_md_open(&md, algorithm, 0) != 0) {
        state.SkipWithError("libgcrypt has no such digest");
        return;
    }
    for (auto _ : state) {
        gcry_md_reset(md);
        gcry_md_write(md, Buffer().data(), kBufferSize);
        benchmark::DoNotOptimize(gcry_md_read(md, algorithm));
    }
    CountBytes(state);
    gcry_md_close(md);
}

using TLibraryNames = std::pair<std::string_view, const char*>;

// OpenSSL's names for the algorithms it shares with us.
constexpr TLibraryNames kOpenSslNames[] = {
    {"HASH_MD4", "MD4"},       {"HASH_MD5", "MD5"},       {"HASH_SHA1", "SHA1"},           {"HASH_SHA256", "SHA256"},
    {"HASH_SHA384", "SHA384"}, {"HASH_SHA512", "SHA512"}, {"HASH_RIPEMD160", "RIPEMD160"},
};

// libgcrypt's names (gcry_md_map_name) for algorithms OpenSSL lacks. "TIGER192" is the word-wise
// Tiger; libgcrypt's "TIGER" is the byte-order form, equally fast.
constexpr TLibraryNames kGcryptNames[] = {
    {"HASH_GOST", "GOSTR3411_94"},
    {"HASH_TIGER192", "TIGER192"},
};

// One row for the library's own digest of the algorithm, when the library has it.
template <std::size_t N>
void RegisterLibrary(const std::string& library, const TLibraryNames (&names)[N],
                     void (*run)(benchmark::State&, const char*), std::string_view algorithm)
{
    for (const auto& [ours, theirs] : names)
        if (ours == algorithm)
            benchmark::RegisterBenchmark((library + "/" + std::string(algorithm)).c_str(), run, theirs);
}

} // namespace

int main(int argc, char** argv)
{
    OSSL_PROVIDER_load(nullptr, "legacy"); // MD4 lives there
    OSSL_PROVIDER_load(nullptr, "default");
    gcry_check_version(nullptr); // libgcrypt hashes nothing before its version check
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    std::uint32_t types[kHashTypeCount];
    const int count = EnumHashTypes(types, static_cast<int>(kHashTypeCount));
    for (int i = 0; i < count; ++i) {
        const THashTypeInfo& info = *FindHashTypeInfo(types[i]);
        const std::string ours = "ours/" + std::string(info.Name);
        benchmark::RegisterBenchmark(ours.c_str(), Ours, info.HashType, 0);
        if (info.TakesPasses()) // HAVAL and Tiger with the self-tests' 4 and 5 passes too
            for (const std::int32_t passes : {4, 5})
                benchmark::RegisterBenchmark((ours + "/passes:" + std::to_string(passes)).c_str(), Ours, info.HashType,
                                             passes);
        RegisterLibrary("openssl", kOpenSslNames, OpenSsl, info.Name);
        RegisterLibrary("libgcrypt", kGcryptNames, Gcrypt, info.Name);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
