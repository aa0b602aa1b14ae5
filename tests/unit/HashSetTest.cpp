// Several types from one read: equal to one run per type on texts, on files read by one thread and by
// several, on streams; the other tools' byte orders; stopping from the progress callback; naming the type
// behind a digest.
#include "hash/HashSet.h"

#include "hash/DigestMatch.h"
#include "hash/HashTestVectors.h"
#include "hash/HashTypeList.h"
#include "tests/unit/TempDirTest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every listed type at 3 passes, HashInit's default, so the passes a request carries are the ones
// a single run uses.
std::vector<THashRequest> AllTypes()
{
    std::vector<THashRequest> all;
    for (const THashListEntry& entry : kHashTypeList)
        all.push_back({entry.HashType, 3});
    return all;
}

// The 21 types, and those that take passes once more with other passes, all in one set.
std::vector<THashRequest> AllTypesAndOtherPasses()
{
    std::vector<THashRequest> all = AllTypes();
    // Each type that takes passes appears a second time: those at or above HASH_TIGER128 with 4,
    // the others with 5. These are the largest counts that the self-test match below accepts, 4
    // for Tiger and 5 otherwise.
    for (const THashListEntry& entry : kHashTypeList)
        if (FindHashTypeInfo(entry.HashType)->TakesPasses())
            all.push_back({entry.HashType, entry.HashType >= HASH_TIGER128 ? 4 : 5});
    return all;
}

// The reference digest: one context, one HashUpdate over all the bytes. Passes is set after
// HashInit so that the request's count replaces the default.
std::string Single(const THashRequest& Request, std::string_view Bytes)
{
    THashContext context;
    EXPECT_EQ(HashInit(&context, Request.HashType), HASH_NOERROR);
    context.Passes = Request.Passes;
    EXPECT_EQ(HashUpdate(&context, Bytes.data(), static_cast<std::uint32_t>(Bytes.size())), HASH_NOERROR);
    std::string digest;
    EXPECT_EQ(HashFinal(&context, digest), HASH_NOERROR);
    return digest;
}

// Byte i is (i * 131 + i / 977) cut to 8 bits: i = 1 gives 131 and i = 2 gives 262, which becomes
// 6. The i / 977 term shifts the sequence every 977 bytes, so the bytes do not simply repeat every
// 256.
std::string Pattern(std::size_t Size)
{
    std::string bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 977);
    return bytes;
}

// Digests are kept in request order, so Expected[i] pairs with Requests[i] in ExpectDigests.
std::vector<std::string> Singles(const std::vector<THashRequest>& Requests, std::string_view Bytes)
{
    std::vector<std::string> digests;
    for (const THashRequest& request : Requests)
        digests.push_back(Single(request, Bytes));
    return digests;
}

// Results must match Requests one to one by index; the size check is an ASSERT so that a short
// result list stops the check before it is indexed.
void ExpectDigests(const std::vector<THashRequest>& Requests, const std::vector<THashResult>& Results,
                   const std::vector<std::string>& Expected)
{
    ASSERT_EQ(Results.size(), Requests.size());
    for (std::size_t i = 0; i < Requests.size(); ++i) {
        EXPECT_EQ(Results[i].Code, HASH_NOERROR);
        EXPECT_EQ(Results[i].Digest, Expected[i])
            << "type " << Requests[i].HashType << ", passes " << Requests[i].Passes;
    }
}

class HashSetTest : public TempDirTest
{};

TEST_F(HashSetTest, EveryTypeEqualsItsOwnRunOnTextsFilesAndStreams)
{
    // Below one block, a few blocks (one thread), and past the size where threads start, with a ragged end.
    for (const std::size_t size : {std::size_t{0}, std::size_t{55}, std::size_t{3 * kHashReadSize + 7},
                                   std::size_t{9 * kHashReadSize + 12345}}) {
        const std::string bytes = Pattern(size);
        // The set holds both the 3-pass and the other-pass entries of the same types, so one read
        // has to keep separate state for the two counts.
        const std::vector<THashRequest> requests = AllTypesAndOtherPasses();
        const std::vector<std::string> expected = Singles(requests, bytes);
        SCOPED_TRACE(std::to_string(size) + " bytes");
        // The same requests go through three entry points: a buffer, a file by path, and an open
        // descriptor. Each must give the single-run digests.
        ExpectDigests(requests, HashBufSet(requests, bytes), expected);
        const std::string file = Write("f" + std::to_string(size), bytes);
        std::vector<THashResult> results;
        ASSERT_EQ(HashFileSet(requests, file, results), HASH_NOERROR);
        ExpectDigests(requests, results, expected);
        // HashStreamSet reads from the descriptor, and results is reused from the file run before
        // it.
        const int fd = ::open(file.c_str(), O_RDONLY);
        ASSERT_EQ(HashStreamSet(requests, fd, results), HASH_NOERROR);
        ::close(fd);
        ExpectDigests(requests, results, expected);
    }
}

TEST_F(HashSetTest, RepeatedAndSharedTypesAndOnlyOneType)
{
    // Six whole reads and one byte more, so the last read holds a single byte.
    const std::string bytes = Pattern(6 * kHashReadSize + 1);
    const std::string file = Write("f", bytes);
    // The first set repeats MD5 and lets two Tiger widths share 4 passes; the second is a lone
    // type; the third pairs MD2 with CRC32B.
    for (const std::vector<THashRequest>& requests :
         {std::vector<THashRequest>{{HASH_TIGER160, 4}, {HASH_MD5, 3}, {HASH_TIGER128, 4}, {HASH_MD5, 3}},
          std::vector<THashRequest>{{HASH_SHA256, 3}}, std::vector<THashRequest>{{HASH_MD2, 3}, {HASH_CRC32B, 3}}}) {
        std::vector<THashResult> results;
        ASSERT_EQ(HashFileSet(requests, file, results), HASH_NOERROR);
        ExpectDigests(requests, results, Singles(requests, bytes));
    }
}

TEST(HashSetOrders, OtherToolsByteOrders)
{
    const std::vector<THashRequest> requests{{HASH_CRC32B, 3},   {HASH_CRC32, 3},    {HASH_TIGER192, 3},
                                             {HASH_TIGER128, 3}, {HASH_TIGER160, 3}, {HASH_MD5, 3}};
    const std::vector<THashResult> empty = HashBufSet(requests, "");
    // Tiger128 and Tiger160 in the other order are prefixes of Tiger192's other order. MD5 has no
    // other order, so its field stays empty.
    EXPECT_EQ(empty[2].OtherOrder, "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3");
    EXPECT_EQ(empty[3].OtherOrder, "3293ac630c13f0245f92bbb1766e1616");
    EXPECT_EQ(empty[4].OtherOrder, "3293ac630c13f0245f92bbb1766e16167a4e5849");
    EXPECT_EQ(empty[5].OtherOrder, "");
    const std::vector<THashResult> digits = HashBufSet(requests, "123456789");
    // The same four CRC bytes in reverse order: cb f4 39 26 read backward gives 2639f4cb.
    EXPECT_EQ(digits[0].Digest, "2639f4cb");
    EXPECT_EQ(digits[0].OtherOrder, "cbf43926"); // as zlib, SFV and rhash print it
    EXPECT_EQ(digits[1].OtherOrder, "fc891918");
}

TEST_F(HashSetTest, FilesThatCannotBeReadAndAStopFromTheProgressCallback)
{
    std::vector<THashResult> results;
    // Neither a missing path nor a directory can be hashed, and both leave results empty.
    EXPECT_EQ(HashFileSet(AllTypes(), Path("missing"), results), HASH_FILEOPENERROR);
    EXPECT_EQ(HashFileSet(AllTypes(), m_dir.string(), results), HASH_FILEOPENERROR);
    EXPECT_TRUE(results.empty());

    const std::string file = Write("big", Pattern(40 * kHashReadSize));
    std::uint64_t calls = 0, lastDone = 0, total = 0;
    // A zero interval lets every progress report reach the callback. The fourth report throws, and
    // the exception passes out of HashFileSet.
    const TProgressCallback stopSoon(
        [&](const TProgress& p) {
            lastDone = p.Done;
            total = p.Total;
            if (++calls == 4)
                throw std::runtime_error("cancelled");
        },
        std::chrono::steady_clock::duration::zero());
    EXPECT_THROW((void)HashFileSet(AllTypes(), file, results, stopSoon), std::runtime_error);
    // Total is the file's size, known before reading, while the last Done seen falls short of it,
    // so the read stopped early.
    EXPECT_EQ(total, 40 * kHashReadSize);
    EXPECT_LT(lastDone, total);
}

TEST(DigestMatch, NormalDigestTakesCaseBlanksAndColons)
{
    // Letters are lowered, and blanks, tabs, newlines and colons are dropped. The results are
    // nullopt for input with no hex digit left, a non-hex letter, an "0x" prefix or a dash.
    EXPECT_EQ(NormalDigest("90:01:50:98 3C D2\t4f"), "900150983cd24f");
    EXPECT_EQ(NormalDigest(" ABCDEF \n"), "abcdef");
    for (const char* bad : {"", "  : ", "90015g", "0x9001", "90-01"})
        EXPECT_EQ(NormalDigest(bad), std::nullopt) << bad;
}

TEST(DigestMatch, CandidatesByLength)
{
    // Lengths count hex digits, and each candidate is one type paired with one pass count.
    EXPECT_EQ(IdentifyCandidates(96).size(), 1u); // SHA384
    EXPECT_EQ(IdentifyCandidates(56).size(), 3u); // HAVAL224, three pass counts
    EXPECT_EQ(IdentifyCandidates(48).size(), 5u); // HAVAL192 x3, TIGER192 x2
    EXPECT_EQ(IdentifyCandidates(8).size(), 3u);  // CRC32, CRC32b, Adler32
    EXPECT_EQ(IdentifyCandidates(32).size(), 9u); // MD2 MD4 MD5, HAVAL128 x3, TIGER128 x2, RIPE-MD128
    EXPECT_TRUE(IdentifyCandidates(31).empty());
}

// Every self-test vector names its own type among the matches; a digest changed in one digit, none.
TEST(DigestMatch, SelfTestVectorsFindTheirOwnType)
{
    for (const THashTestVector& v : kHashTestVectors) {
        const std::string expected = *NormalDigest(v.Expected);
        const std::vector<THashRequest> candidates = IdentifyCandidates(expected.size());
        const std::vector<THashResult> results = HashBufSet(candidates, v.Message);
        // A vector's Passes of 0 stands for the default of 3.
        const std::int32_t passes = v.Passes == 0 ? 3 : v.Passes;
        const std::vector<TDigestMatch> matches = MatchDigest(expected, candidates, results);
        // Candidates carry only 3 to 4 passes for Tiger and 3 to 5 for other types, so a vector
        // outside that range must find no match.
        const bool inRange = passes >= 3 && passes <= (v.HashedAs == HASH_TIGER192 ? 4 : 5);
        const bool found = std::ranges::any_of(matches, [&](const TDigestMatch& m) {
            // Passes are compared only for types that take them, and the match must be in the
            // library's own byte order.
            return m.Request.HashType == v.HashedAs &&
                   (m.Request.Passes == passes || !FindHashTypeInfo(v.HashedAs)->TakesPasses()) && !m.OtherOrder;
        });
        EXPECT_EQ(found, inRange) << v.Message << " " << v.Expected;
        std::string changed = expected;
        // Turns the first digit to 1 if it was 0 and to 0 otherwise, so it always differs from the
        // original and nothing may match.
        changed[0] = changed[0] == '0' ? '1' : '0';
        EXPECT_TRUE(MatchDigest(changed, candidates, results).empty()) << v.Expected;
    }
}

TEST(DigestMatch, Descriptions)
{
    // Only a type with passes shows its count, and the other-order flag adds its own phrase.
    EXPECT_EQ(DescribeMatch({{HASH_MD5, 3}, false}), "MD5");
    EXPECT_EQ(DescribeMatch({{HASH_HAVAL224, 4}, false}), "HAVAl224, 4 passes");
    EXPECT_EQ(DescribeMatch({{HASH_CRC32B, 3}, true}), "CRC32b, byte order of other tools");
}

} // namespace
