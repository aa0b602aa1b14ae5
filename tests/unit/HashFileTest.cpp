// Hashing files: block edges, the codes for files that cannot be opened or read whole, ranges,
// and the progress callback.
#include "tests/unit/HashPieces.h"
#include "tests/unit/TempDirTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HashFileTest : public TempDirTest
{};

std::string Pattern(std::size_t Size)
{
    std::string bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = static_cast<char>(i * 251 + i / 4096);
    return bytes;
}

// Edges of the 4096-byte blocks a file is described in, and of the larger blocks it is read in.
TEST_F(HashFileTest, FilesAroundBlockEdgesEqualHashBuf)
{
    constexpr std::size_t kRead = kHashReadSize;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097}, std::size_t{8192},
          std::size_t{8193}, std::size_t{3 * 4096}, kRead - 1, kRead, kRead + 1, 2 * kRead + 4097}) {
        const std::string bytes = Pattern(size);
        const std::string name = Write("f" + std::to_string(size), bytes);
        for (std::uint32_t type = HASH_MD2; type <= HASH_RIPEMD160; ++type) {
            std::string fromFile, fromBuffer;
            ASSERT_EQ(HashFile(type, name, fromFile), HASH_NOERROR) << size;
            ASSERT_EQ(HashBuf(type, bytes.data(), static_cast<std::uint32_t>(size), fromBuffer), HASH_NOERROR);
            EXPECT_EQ(fromFile, fromBuffer) << std::hex << type << std::dec << ", " << size << " bytes";
        }
    }
}

TEST_F(HashFileTest, FilesThatCannotBeOpenedGiveFive)
{
    std::string digest = "untouched";
    const std::string missing = (m_dir / "missing").string();
    EXPECT_EQ(HashFile(HASH_MD5, missing, digest), HASH_FILEOPENERROR) << "missing: 5, not 4";
    EXPECT_EQ(HashFile(0x116, missing, digest), HASH_FILEOPENERROR) << "the file is checked before the type";
    EXPECT_EQ(HashFile(HASH_MD5, m_dir.string(), digest), HASH_FILEOPENERROR) << "a directory has no contents";
    // Neither has a size to read up to: the FIFO would block the open, /dev/zero pass for an empty file.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(HashFile(HASH_MD5, Path("fifo"), digest), HASH_FILEOPENERROR) << "a FIFO";
    EXPECT_EQ(HashFile(HASH_MD5, "/dev/zero", digest), HASH_FILEOPENERROR) << "a device";
    EXPECT_EQ(GetFileSizeByName(missing), kFileSizeUnknown);
    EXPECT_EQ(GetFileSizeByName(m_dir.string()), kFileSizeUnknown);
    const std::string locked = Write("locked", "abc");
    fs::permissions(locked, fs::perms::none);
    if (::access(locked.c_str(), R_OK) != 0) { // root reads it anyway
        EXPECT_EQ(HashFile(HASH_MD5, locked, digest), HASH_FILEOPENERROR) << "no read access";
    }
    EXPECT_EQ(digest, "untouched");
    EXPECT_EQ(HashFile(0x116, Write("present", "abc"), digest), HASH_UNKNOWNTYPE);
}

// HashFile takes the size first and reads afterwards; the progress callback runs before the read, so a
// test can change the file in between. No partial digest may come out.
// The size and the bytes come from one open descriptor: a file cut while it is read gives 4, never a
// digest, and one removed or replaced by name meanwhile is still read whole as it was opened.
TEST_F(HashFileTest, FileChangedWhileReadGivesFourOrItsOpenedBytes)
{
    const std::string bytes = Pattern(10000);
    const std::string name = Write("changing", bytes);
    std::string digest = "untouched";
    EXPECT_EQ(HashFile(HASH_SHA1, name, digest, [&] { fs::resize_file(name, 5000); }), HASH_FILEREADERROR);
    EXPECT_EQ(digest, "untouched");

    Write("changing", bytes);
    std::string expected;
    ASSERT_EQ(HashStr(HASH_SHA1, bytes, expected), HASH_NOERROR);
    EXPECT_EQ(HashFile(HASH_SHA1, name, digest,
                       [&] {
                           fs::remove(name);
                           Write("changing", "other bytes under the same name");
                       }),
              HASH_NOERROR);
    EXPECT_EQ(digest, expected);
}

TEST_F(HashFileTest, RangesFeedAStartedContext)
{
    const std::string bytes = Pattern(10000);
    const std::string name = Write("range", bytes);
    const auto rangeDigest = [&](std::uint64_t start, std::uint64_t end, bool& fed) {
        THashContext context;
        EXPECT_EQ(HashInit(&context, HASH_SHA256), HASH_NOERROR);
        fed = HashFileRange(&context, name, start, end);
        std::string digest;
        EXPECT_EQ(HashFinal(&context, digest), HASH_NOERROR) << "the context stays started either way";
        return digest;
    };
    bool fed = false;
    std::string expected;
    ASSERT_EQ(HashStr(HASH_SHA256, std::string_view(bytes).substr(4095, 4098), expected), HASH_NOERROR);
    EXPECT_EQ(rangeDigest(4095, 8193, fed), expected);
    EXPECT_TRUE(fed);
    rangeDigest(7000, 7000, fed);
    EXPECT_TRUE(fed) << "an empty range";
    rangeDigest(9000, 10001, fed);
    EXPECT_FALSE(fed) << "the file ends before the range";
    rangeDigest(5000, 4000, fed);
    EXPECT_FALSE(fed) << "a range that ends before it starts";
    THashContext never;
    EXPECT_FALSE(HashFileRange(&never, name, 0, 10)) << "a context that refuses the bytes";
    EXPECT_FALSE(HashFileRange(nullptr, name, 0, 10));
}

TEST_F(HashFileTest, ContextWithOtherPassesHashesAFile)
{
    const std::string bytes = Pattern(5000);
    const std::string name = Write("passes", bytes);
    THashContext context;
    ASSERT_EQ(HashInit(&context, HASH_HAVAL224), HASH_NOERROR);
    context.Passes = 4;
    std::string digest;
    ASSERT_EQ(HashFileContext(&context, name, digest), HASH_NOERROR);
    EXPECT_EQ(digest, DigestOf(HASH_HAVAL224, {bytes}, 4));
    EXPECT_FALSE(context.State);
    ASSERT_EQ(HashInit(&context, HASH_HAVAL224), HASH_NOERROR);
    EXPECT_EQ(HashFileContext(&context, (m_dir / "missing").string(), digest), HASH_FILEOPENERROR);
    EXPECT_FALSE(context.State) << "released on failure too";
}

TEST_F(HashFileTest, ProgressCallbackRunsBeforeReadingEvenForASmallFile)
{
    const std::string name = Write("small", "abc");
    int calls = 0;
    std::string digest;
    ASSERT_EQ(HashFile(HASH_MD5, name, digest, [&] { ++calls; }), HASH_NOERROR);
    EXPECT_EQ(digest, "900150983cd24fb0d6963f7d28e17f72"); // RFC 1321, A.5
    EXPECT_EQ(calls, 1) << "once before the read; the 50 ms budget is not spent on three bytes";
}

} // namespace
