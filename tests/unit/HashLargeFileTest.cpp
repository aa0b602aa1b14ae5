// A file past 4 GiB: every size and offset on the way is 64-bit, and the algorithms' length fields
// carry the whole count. A sparse file of zeros costs no disk; OpenSSL and zlib hash the same zeros.
#include "CryptoAPI.h"
#include "DifferentialSupport.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSize = 5ull << 30; // 5 GiB: the low 32 bits of the size alone would say 1 GiB
constexpr std::size_t kChunk = 1 << 20;

std::string OpenSslMd5OfZeros()
{
    const std::string zeros(kChunk, '\0');
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    for (std::uint64_t done = 0; done < kSize; done += kChunk)
        EVP_DigestUpdate(ctx, zeros.data(), kChunk);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, out, &length);
    EVP_MD_CTX_free(ctx);
    return ToHex(out, length);
}

// Our CRC32b digest writes the CRC least significant byte first.
std::string ZlibCrc32OfZeros()
{
    const std::string zeros(kChunk, '\0');
    uLong crc = crc32_z(0, nullptr, 0);
    for (std::uint64_t done = 0; done < kSize; done += kChunk)
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(zeros.data()), kChunk);
    const unsigned char bytes[4] = {static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
                                    static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
    return ToHex(bytes, 4);
}

TEST(HashLargeFile, FiveGibibyteSparseFileAgreesWithOpenSslAndZlib)
{
    const fs::path dir = fs::temp_directory_path() / ("vexilock-large-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string name = (dir / "zeros").string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const int truncated = ::ftruncate(fd, static_cast<off_t>(kSize));
    const int error = errno;
    ::close(fd);
    if (truncated != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "the file system under " << dir << " cannot hold a 5 GiB sparse file: " << std::strerror(error);
    }

    // The other libraries work on a second core meanwhile: the test stays well under a minute.
    auto expected = std::async(std::launch::async, [] { return std::pair(OpenSslMd5OfZeros(), ZlibCrc32OfZeros()); });
    EXPECT_EQ(GetFileSizeByName(name), kSize);
    std::string md5, crc;
    EXPECT_EQ(HashFile(HASH_MD5, name, md5), HASH_NOERROR);
    EXPECT_EQ(HashFile(HASH_CRC32B, name, crc), HASH_NOERROR);
    fs::remove_all(dir);
    const auto [md5Expected, crcExpected] = expected.get();
    EXPECT_EQ(md5, md5Expected);
    EXPECT_EQ(crc, crcExpected);
}

} // namespace
