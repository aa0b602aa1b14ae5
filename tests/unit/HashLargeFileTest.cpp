// A file past 4 GiB hashed by every type: every size and offset on the way is 64-bit, and the
// algorithms' length fields carry the whole count. The file is sparse zeros, so it costs no disk,
// and each digest is compared with another computation over as many zeros.
//
// MD2 is left out: it has no length field (its padding depends only on the length mod 16), so it
// has no count to carry past 4 GiB, and at about 10 MB/s it would take nine minutes.
#include "hash/CryptoAPI.h"
#include "hash/HashSet.h"
#include "tests/unit/DifferentialSupport.h"
#include "tests/unit/GcryptSupport.h"
#include "tests/unit/SparseFile.h"
#include "tests/unit/TempDirTest.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::uint64_t kSize = kFiveGiB;
constexpr std::size_t kChunk = 1 << 20;

// Feeds kSize zeros to Update, kChunk at a time.
void FeedZeros(const std::function<void(const unsigned char*, std::size_t)>& Update)
{
    static const std::vector<unsigned char> zeros(kChunk);
    for (std::uint64_t done = 0; done < kSize; done += kChunk)
        Update(zeros.data(), kChunk);
}

std::string OpenSslOfZeros(const char* Name)
{
    static const TOpenSslProviders providers; // MD4 is in the legacy provider
    EVP_MD* md = EVP_MD_fetch(nullptr, Name, nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    bool done = md && ctx && EVP_DigestInit_ex(ctx, md, nullptr) == 1;
    if (done)
        FeedZeros([&](const unsigned char* Zeros, std::size_t Count) { EVP_DigestUpdate(ctx, Zeros, Count); });
    done = done && EVP_DigestFinal_ex(ctx, out, &length) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    return done ? ToHex(out, length) : "";
}

// GCRY_MD_TIGER prints Tiger as our types do, each word most significant byte first.
std::string GcryptOfZeros(int Algorithm)
{
    gcry_md_hd_t handle = nullptr;
    if (!GcryptReady() || gcry_md_open(&handle, Algorithm, 0) != 0)
        return "";
    FeedZeros([&](const unsigned char* Zeros, std::size_t Count) { gcry_md_write(handle, Zeros, Count); });
    const std::string digest = ToHex(gcry_md_read(handle, Algorithm), gcry_md_get_algo_dlen(Algorithm));
    gcry_md_close(handle);
    return digest;
}

uLong ZlibOfZeros(uLong (*Update)(uLong, const Bytef*, z_size_t))
{
    uLong value = Update(0, nullptr, 0);
    FeedZeros([&](const unsigned char* Zeros, std::size_t Count) { value = Update(value, Zeros, Count); });
    return value;
}

// Our CRC32b digest writes the CRC least significant byte first, our Adler-32 digest most significant first.
std::string HexOf(uLong Value, bool LeastSignificantFirst)
{
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[LeastSignificantFirst ? i : 3 - i] = static_cast<unsigned char>(Value >> (8 * i));
    return ToHex(bytes, 4);
}

constexpr std::uint32_t kPiece = (1u << 29) + 1;
constexpr const char* kPieces = "HashUpdate in pieces of 2^29 + 1 bytes";

// The same zeros through HashUpdate in pieces of 2^29 + 1 bytes: a second path through the length
// counters. Each such piece overflows a 32-bit bit count by itself, where the file's 4096-byte pieces
// carry into the upper word one wrap at a time; being odd, the pieces also end at every offset of a block.
std::string HashUpdateOfZeros(std::uint32_t HashType)
{
    static const std::vector<std::uint8_t> zeros(kPiece);
    THashContext context;
    if (HashInit(&context, HashType) != HASH_NOERROR)
        return "";
    for (std::uint64_t left = kSize; left > 0;) {
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, kPiece));
        if (HashUpdate(&context, zeros.data(), piece) != HASH_NOERROR)
            return "";
        left -= piece;
    }
    std::string digest;
    return HashFinal(&context, digest) == HASH_NOERROR ? digest : "";
}

struct TLargeHashCase
{
    const char* Reference;                // where Expected comes from, for failure messages
    std::string (*Expected)();            // the digest of kSize zeros; "" when the reference is missing
    std::vector<std::uint32_t> HashTypes; // each prints the first of Expected's digits
};

// libgcrypt's GOSTR3411_94 of the kSize zeros, recorded: streaming it here takes longer than our
// GOST, the slowest of the types, and would double the test's time.
constexpr const char* kGostOfZeros = "39e478d4a922c422f0492176729289b750fe29ce0df16f058fd429ef414347b8";

// Our GOST, the slowest, first: one thread takes it while the other works through the rest.
const std::vector<TLargeHashCase> kCases = {
    {"libgcrypt GOSTR3411_94, recorded", [] { return std::string(kGostOfZeros); }, {HASH_GOST}},
    {"libgcrypt TIGER", [] { return GcryptOfZeros(GCRY_MD_TIGER); }, {HASH_TIGER192, HASH_TIGER160, HASH_TIGER128}},
    {"OpenSSL MD4", [] { return OpenSslOfZeros("MD4"); }, {HASH_MD4}},
    {"OpenSSL MD5", [] { return OpenSslOfZeros("MD5"); }, {HASH_MD5}},
    {"OpenSSL SHA1", [] { return OpenSslOfZeros("SHA1"); }, {HASH_SHA1}},
    {"OpenSSL SHA256", [] { return OpenSslOfZeros("SHA256"); }, {HASH_SHA256}},
    {"OpenSSL SHA384", [] { return OpenSslOfZeros("SHA384"); }, {HASH_SHA384}},
    {"OpenSSL SHA512", [] { return OpenSslOfZeros("SHA512"); }, {HASH_SHA512}},
    {"OpenSSL RIPEMD160", [] { return OpenSslOfZeros("RIPEMD160"); }, {HASH_RIPEMD160}},
    {"zlib crc32", [] { return HexOf(ZlibOfZeros(crc32_z), true); }, {HASH_CRC32B}},
    {"zlib adler32", [] { return HexOf(ZlibOfZeros(adler32_z), false); }, {HASH_ADLER32}},
    // No library at hand has the BZIP2 form of CRC32, RIPEMD-128, or HAVAL with its 0x80 padding.
    {kPieces, [] { return HashUpdateOfZeros(HASH_CRC32); }, {HASH_CRC32}},
    {kPieces, [] { return HashUpdateOfZeros(HASH_RIPEMD128); }, {HASH_RIPEMD128}},
    {kPieces, [] { return HashUpdateOfZeros(HASH_HAVAL128); }, {HASH_HAVAL128}},
    {kPieces, [] { return HashUpdateOfZeros(HASH_HAVAL160); }, {HASH_HAVAL160}},
    {kPieces, [] { return HashUpdateOfZeros(HASH_HAVAL192); }, {HASH_HAVAL192}},
    {kPieces, [] { return HashUpdateOfZeros(HASH_HAVAL224); }, {HASH_HAVAL224}},
    {kPieces, [] { return HashUpdateOfZeros(HASH_HAVAL256); }, {HASH_HAVAL256}},
};

// Runs the jobs in order on two threads, each taking the next one left.
void RunOnTwoThreads(const std::vector<std::function<void()>>& Jobs)
{
    std::atomic<std::size_t> next = 0;
    const auto worker = [&] {
        for (std::size_t job; (job = next++) < Jobs.size();)
            Jobs[job]();
    };
    auto other = std::async(std::launch::async, worker);
    worker();
    other.get();
}

class HashLargeFile : public TempDirTest
{};

TEST_F(HashLargeFile, EveryTypeButMd2AgreesWithItsReference)
{
    std::set<std::uint32_t> covered = {HASH_MD2};
    for (const auto& test : kCases)
        covered.insert(test.HashTypes.begin(), test.HashTypes.end());
    std::uint32_t all[32];
    ASSERT_EQ(covered, std::set<std::uint32_t>(all, all + EnumHashTypes(all, 32))) << "a type has no case";

    const std::string name = Path("zeros");
    if (const std::string failure = MakeSparseFile(name, kSize); !failure.empty())
        GTEST_SKIP() << "the file system under " << m_dir << " cannot hold a 5 GiB sparse file: " << failure;
    EXPECT_EQ(GetFileSizeByName(name), kSize);

    struct TResult
    {
        int Code = -1;
        std::string Digest;
    };
    std::vector<std::string> expected(kCases.size());
    std::vector<std::vector<TResult>> results(kCases.size());
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        jobs.emplace_back([&, i] { expected[i] = kCases[i].Expected(); });
        results[i].resize(kCases[i].HashTypes.size());
        for (std::size_t t = 0; t < kCases[i].HashTypes.size(); ++t)
            jobs.emplace_back([&, i, t] {
                TResult& result = results[i][t];
                result.Code = HashFile(kCases[i].HashTypes[t], name, result.Digest);
            });
    }
    // And all of them again from one read of the file, as `hash --all` reads it.
    std::vector<THashRequest> together;
    for (const auto& test : kCases)
        for (const std::uint32_t type : test.HashTypes)
            together.push_back({type, 3});
    std::vector<THashResult> togetherResults;
    int togetherCode = -1;
    jobs.insert(jobs.begin(), [&] { togetherCode = HashFileSet(together, name, togetherResults); });
    RunOnTwoThreads(jobs);

    ASSERT_EQ(togetherCode, HASH_NOERROR);
    std::size_t next = 0;
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        EXPECT_FALSE(expected[i].empty()) << kCases[i].Reference << " gave no digest";
        for (std::size_t t = 0; t < kCases[i].HashTypes.size(); ++t) {
            const std::uint32_t type = kCases[i].HashTypes[t];
            const TResult& result = results[i][t];
            EXPECT_EQ(result.Code, HASH_NOERROR) << FindHashTypeInfo(type)->Name;
            EXPECT_EQ(result.Digest, expected[i].substr(0, FindHashTypeInfo(type)->DigestChars))
                << FindHashTypeInfo(type)->Name << " against " << kCases[i].Reference;
            EXPECT_EQ(togetherResults[next++].Digest, result.Digest) << FindHashTypeInfo(type)->Name << ", one read";
        }
    }
}

} // namespace
