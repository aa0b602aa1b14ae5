// Every file job lets its window breathe between chunks: with no time budget the keep-alive comes at
// least once per chunk, so a job that stopped calling it would freeze the window and fail here.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "ciphers/XorFile.h"
#include "hash/CryptoAPI.h"
#include "tests/unit/TempDirTest.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class FileJobKeepAliveTest : public TempDirTest
{};

// A job from Input to Output (hashing writes none) with the given keep-alive.
using TJob = std::function<void(const std::string& Input, const std::string& Output, const TKeepAlive& KeepAlive)>;

template <class TComponent>
TJob CipherJob(bool Encrypt)
{
    return [Encrypt](const std::string& Input, const std::string& Output, const TKeepAlive& KeepAlive) {
        TComponent component;
        component.SetKeyText("keep-alive");
        component.OnKeepAlive = KeepAlive;
        if (Encrypt)
            component.EncryptFile(Input, Output);
        else
            component.DecryptFile(Input, Output);
    };
}

TEST_F(FileJobKeepAliveTest, WithNoBudgetEveryChunkCallsTheKeepAlive)
{
    const struct
    {
        const char* Name;
        std::size_t ChunkSize; // bytes the job handles between two chances to call
        TJob Run;
    } jobs[] = {
        {"Blowfish encryption", 4096, CipherJob<Blowfish::TBlowfish>(true)},
        {"Blowfish decryption", 4096, CipherJob<Blowfish::TBlowfish>(false)},
        {"Rijndael encryption", 4096, CipherJob<Rijndael::TRijndael>(true)},
        {"Rijndael decryption", 4096, CipherJob<Rijndael::TRijndael>(false)},
        {"XOR copy", 256 * 1024,
         [](const std::string& Input, const std::string& Output, const TKeepAlive& KeepAlive) {
             XorFile(Input, Output, "7", KeepAlive);
         }},
        {"MD5 of a file", 4096,
         [](const std::string& Input, const std::string&, const TKeepAlive& KeepAlive) {
             std::string digest;
             ASSERT_EQ(HashFile(HASH_MD5, Input, digest, KeepAlive), HASH_NOERROR);
         }},
    };
    constexpr std::size_t kChunks = 8;
    for (const auto& job : jobs) {
        // Whole blocks, so that the same file also decrypts as far as the padding check.
        const std::string input = Write("input", std::string(kChunks * job.ChunkSize, 'k'));
        int calls = 0;
        try {
            job.Run(input, Path("output"), TKeepAlive([&calls] { ++calls; }, std::chrono::nanoseconds::zero()));
        } catch (const std::exception&) {
            // A decryption of bytes that were never encrypted fails at the padding, after every chunk.
        }
        EXPECT_GE(calls, static_cast<int>(kChunks)) << job.Name;
    }
}

} // namespace
