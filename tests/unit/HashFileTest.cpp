// Hashing files: block edges, the codes for files that cannot be opened or read whole, files whose
// size says less or more than they hold, ranges, and the progress callback.
#include "common/FileDescriptors.h"
#include "hash/HashSet.h"
#include "tests/unit/HashPieces.h"
#include "tests/unit/TempDirTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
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

// What one of the two readers of whole files gave: HashFile (MD5 on the calling thread) or the set
// (several types, shared out among threads once the file is large enough).
struct TFileOutcome
{
    int Code = HASH_NOERROR;
    std::vector<std::string> Digests;
    std::string Reason; // for a failure
};

const std::vector<THashRequest> kSeveral = {{HASH_MD5, 3}, {HASH_SHA1, 3}, {HASH_SHA256, 3}, {HASH_TIGER192, 3}};

TFileOutcome HashedFile(bool Several, const std::string& Name, const TProgressCallback& OnProgress = {})
{
    TFileOutcome outcome;
    if (Several) {
        std::vector<THashResult> results;
        outcome.Code = HashFileSet(kSeveral, Name, results, OnProgress, &outcome.Reason);
        for (const THashResult& result : results)
            outcome.Digests.push_back(result.Digest);
        return outcome;
    }
    std::string digest;
    outcome.Code = HashFile(HASH_MD5, Name, digest, OnProgress);
    if (outcome.Code == HASH_FILEREADERROR)
        outcome.Reason = errno ? SystemReason(errno) : kShrankReason;
    if (outcome.Code == HASH_NOERROR)
        outcome.Digests.push_back(digest);
    return outcome;
}

std::vector<std::string> HashedBytes(bool Several, const std::string& Bytes)
{
    std::vector<std::string> digests;
    for (const THashResult& result : HashBufSet(Several ? kSeveral : std::vector<THashRequest>{kSeveral[0]}, Bytes))
        digests.push_back(result.Digest);
    return digests;
}

// Kernel files do not say how much they hold: /proc files say 0, sysfs files a page and give a few
// bytes. Each is read to its end, as a plain read of the same file to its end gives it.
TEST_F(HashFileTest, KernelFilesAreReadToTheirEndWhateverTheirSizeSays)
{
    int checked = 0;
    // /proc/crypto is longer than a page, so it is read in several parts.
    for (const std::string name : {"/proc/version", "/proc/crypto", "/sys/devices/system/cpu/online",
                                   "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        const std::string bytes = Read(name);
        if (bytes.empty() || fs::file_size(name) == bytes.size())
            continue; // not there, or a size that tells the truth
        for (const bool several : {false, true}) {
            const TFileOutcome outcome = HashedFile(several, name);
            if (Read(name) != bytes)
                continue; // changed between the reads
            EXPECT_EQ(outcome.Code, HASH_NOERROR) << name << ": " << outcome.Reason;
            EXPECT_EQ(outcome.Digests, HashedBytes(several, bytes)) << name;
            ++checked;
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "no kernel file whose size is not what it holds";
}

// A size that says less than the file holds: read on to the end, also by the threads of several
// types. A file that shrinks (below what was read, or only below its size) is an error, never a digest.
TEST_F(HashFileTest, AFileThatGrowsIsReadToItsEndAndOneThatShrinksFails)
{
    const std::uint64_t block = kHashReadSize;
    const auto append = [](std::uint64_t Bytes) {
        return
            [=](const std::string& Name) { std::ofstream(Name, std::ios::app | std::ios::binary) << Pattern(Bytes); };
    };
    const auto cutTo = [](std::uint64_t Size) { return [=](const std::string& Name) { fs::resize_file(Name, Size); }; };
    // Changed at that progress call: the first comes before any byte is read, each next one after a block.
    const struct
    {
        const char* What;
        int ChangeAt;
        std::function<void(const std::string&)> Change;
        bool Shrinks;
    } cases[] = {
        {"grown before the first read", 1, append(3 * block + 5), false},
        {"grown after two blocks", 3, append(4 * block + 1), false},
        {"cut before the first read", 1, cutTo(2 * block), true},
        {"cut below what was read", 4, cutTo(block + 7), true},
        {"cut between what was read and its size", 3, cutTo(4 * block), true},
    };
    for (const auto& c : cases) {
        for (const bool several : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (several ? ", several types" : ", one type"));
            const std::string name = Write("changing", Pattern(6 * block + 3));
            int calls = 0;
            const TProgressCallback change(
                [&] {
                    if (++calls == c.ChangeAt)
                        c.Change(name);
                },
                std::chrono::steady_clock::duration::zero());
            const TFileOutcome outcome = HashedFile(several, name, change);
            if (c.Shrinks) {
                EXPECT_EQ(outcome.Code, HASH_FILEREADERROR);
                EXPECT_EQ(outcome.Reason, kShrankReason);
                EXPECT_TRUE(outcome.Digests.empty());
            } else {
                EXPECT_EQ(outcome.Code, HASH_NOERROR) << outcome.Reason;
                EXPECT_EQ(outcome.Digests, HashedBytes(several, Read(name)));
            }
        }
    }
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
