// Checksum lists: every line form other tools write, the lines that cannot be read and why, the
// types that names and list names stand for, escaping, reading lines in blocks, and checking a file
// in either byte order. Digests of "abc" are RFC 1321's, FIPS 180-2's and what rhash 1.4.3 prints.
#include "hash/ChecksumList.h"

#include "hash/ChecksumListCheck.h"
#include "hash/ChecksumListReader.h"
#include "tests/unit/TempDirTest.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

constexpr const char* kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr const char* kSha512Abc = "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                   "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
// rhash's TIGER and CRC32 of "abc": this library's TIGER192 and CRC32b in the other byte order.
constexpr const char* kRhashTigerAbc = "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93";
constexpr const char* kRhashCrc32Abc = "352441c2";

std::vector<std::uint32_t> TypesOf(const std::vector<THashRequest>& Requests)
{
    std::vector<std::uint32_t> types;
    for (const THashRequest& request : Requests)
        types.push_back(request.HashType);
    return types;
}

struct TEntryCase
{
    std::string Line;
    std::vector<std::uint32_t> Untagged;
    TChecksumFormat Format;
    std::vector<std::uint32_t> Types;
    std::string Digest, Name;
};

TEST(ChecksumLine, ReadsEveryFormOtherToolsWrite)
{
    using enum TChecksumFormat;
    const std::string md5 = kMd5Abc;
    const TEntryCase cases[] = {
        {md5 + "  a.txt", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "a.txt"},
        {md5 + " *a.txt", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "a.txt"},
        {"900150983CD24FB0D6963F7D28E17F72\t a.txt\r", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "a.txt"},
        // A tab alone before the name, as coreutils read it too; what follows the tab is the name's.
        {md5 + "\ta.txt", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "a.txt"},
        {md5 + "\t\ta b ", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "\ta b "},
        {"\\" + md5 + "\ta\\nb", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "a\nb"},
        // Every byte after the marker is the name's, leading and trailing blanks too.
        {md5 + "    two  ", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "  two  "},
        {"\\" + md5 + "  a\\nb\\\\c\\rd", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "a\nb\\c\rd"},
        // A name that reads like a tag is still a GNU line's.
        {md5 + "  MD5 (x) = y", {HASH_MD5}, Gnu, {HASH_MD5}, md5, "MD5 (x) = y"},
        // Untagged by --algo or the list's name: only a length one type alone has names the type.
        {std::string(kSha512Abc) + "  a", {}, Gnu, {HASH_SHA512}, kSha512Abc, "a"},
        {"MD5 (a.txt) = " + md5, {}, BsdTag, {HASH_MD5}, md5, "a.txt"},
        {"md5 (a (1).txt) = " + md5, {}, BsdTag, {HASH_MD5}, md5, "a (1).txt"},
        {"\\MD5 (a\\\\b) = " + md5, {}, BsdTag, {HASH_MD5}, md5, "a\\b"},
        {"MD4   (a.txt) = a448017aaf21d8525fc10ae87aa6729d",
         {},
         BsdTag,
         {HASH_MD4},
         "a448017aaf21d8525fc10ae87aa6729d",
         "a.txt"},
        {"SHA2-256(a.txt)= " + std::string(kSha256Abc), {}, BsdTag, {HASH_SHA256}, kSha256Abc, "a.txt"},
        {"RIPE-MD160 (x) = 8eb208f7e05d987a9b044a8e98c6b087f15a0bfc",
         {HASH_MD5},
         BsdTag,
         {HASH_RIPEMD160},
         "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc",
         "x"},
        {"RMD160 (x) = 8eb208f7e05d987a9b044a8e98c6b087f15a0bfc",
         {},
         BsdTag,
         {HASH_RIPEMD160},
         "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc",
         "x"},
        {"TIGER (x) = " + std::string(kRhashTigerAbc), {}, BsdTag, {HASH_TIGER192}, kRhashTigerAbc, "x"},
        {"CRC32 (x) = 352441C2", {}, BsdTag, {HASH_CRC32, HASH_CRC32B}, kRhashCrc32Abc, "x"},
        {"GOST94 (x) = f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d",
         {},
         BsdTag,
         {HASH_GOST},
         "f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d",
         "x"},
        {"a.txt 352441C2", {}, Sfv, {HASH_CRC32B}, kRhashCrc32Abc, "a.txt"},
        {"b c.txt  363A3020\r", {HASH_SHA256}, Sfv, {HASH_CRC32B}, "363a3020", "b c.txt"},
        // An SFV name that starts like a tag, and one that is hexadecimal itself.
        {"photo (1).jpg 352441c2", {}, Sfv, {HASH_CRC32B}, kRhashCrc32Abc, "photo (1).jpg"},
        {"MD5 (copy).iso 352441c2", {}, Sfv, {HASH_CRC32B}, kRhashCrc32Abc, "MD5 (copy).iso"},
        {"cafebabe 352441c2", {}, Sfv, {HASH_CRC32B}, kRhashCrc32Abc, "cafebabe"},
        // With a tab, no GNU entry (eight digits may be several types) and so an SFV line.
        {"cafebabe\t352441c2", {}, Sfv, {HASH_CRC32B}, kRhashCrc32Abc, "cafebabe"},
    };
    for (const TEntryCase& c : cases) {
        std::vector<THashRequest> untagged;
        for (const std::uint32_t type : c.Untagged)
            untagged.push_back({type, 3});
        const TChecksumLine line = ParseChecksumLine(c.Line, untagged);
        ASSERT_EQ(line.Kind, TChecksumLine::TKind::Entry) << c.Line << ": " << line.Problem;
        EXPECT_EQ(line.Entry.Format, c.Format) << c.Line;
        EXPECT_EQ(TypesOf(line.Entry.Types), c.Types) << c.Line;
        EXPECT_EQ(line.Entry.Digest, c.Digest) << c.Line;
        EXPECT_EQ(line.Entry.Name, c.Name) << c.Line;
    }
}

TEST(ChecksumLine, CommentsAndBlankLinesAreSkipped)
{
    for (const char* text : {"", "\r", "# 900150983cd24fb0d6963f7d28e17f72  a", "; Generated by RHash", ";"})
        EXPECT_EQ(ParseChecksumLine(text, {}).Kind, TChecksumLine::TKind::Blank) << text;
}

struct TProblemCase
{
    std::string Line;
    std::vector<std::uint32_t> Untagged;
    std::string Problem;
};

TEST(ChecksumLine, SaysWhyALineCannotBeRead)
{
    const std::string md5 = kMd5Abc;
    const TProblemCase cases[] = {
        {md5 + "  a",
         {},
         "a digest of 32 digits may be MD2, MD4, MD5, HAVAL128, TIGER128 or RIPE-MD128: name the type "
         "with --algo"},
        {std::string(kSha256Abc) + "  a",
         {},
         "a digest of 64 digits may be SHA256, HAVAL256 or GOST: name the type "
         "with --algo"},
        {"0123456789  a", {}, "no hash type has a digest of 10 digits"},
        {std::string(kSha256Abc) + "  a", {HASH_MD5}, "MD5 digests have 32 digits, this one 64"},
        {"SHA256 (a) = " + md5, {}, "SHA256 digests have 64 digits, this one 32"},
        {"BLAKE2b (a) = " + md5, {}, "BLAKE2b is not a hash type of this library"},
        // A tag this library lacks, whose digest an SFV line could have: still a tag.
        {"CRC32C (a.txt) = 364b3fb7", {}, "CRC32C is not a hash type of this library"},
        {"MD5 (a = " + md5, {}, "the name has no closing parenthesis"},
        {"MD5 (a) " + md5, {}, "no = after the name"},
        {"MD5 (a) = " + md5 + " ", {}, "the digest is not hexadecimal"},
        {"MD5 () = " + md5, {}, "the name is empty"},
        {"\\" + md5 + "  a\\tb", {HASH_MD5}, "the name holds a backslash that is not \\\\, \\n or \\r"},
        {"\\" + md5 + "  a\\", {HASH_MD5}, "the name holds a backslash that is not \\\\, \\n or \\r"},
        {"90015098gcd24fb0d6963f7d28e17f72  a", {HASH_MD5}, "the digest is not hexadecimal"},
        // The single-space form of BSD's reversed lines is not taken: SFV lines look like it.
        {md5 + " a", {HASH_MD5}, "the digest must be followed by two spaces, a space and *, or a tab, and the name"},
        {md5 + "  ", {HASH_MD5}, "the digest must be followed by two spaces, a space and *, or a tab, and the name"},
        {md5 + "\t", {HASH_MD5}, "the digest must be followed by two spaces, a space and *, or a tab, and the name"},
        {md5 + "\t ", {HASH_MD5}, "the digest must be followed by two spaces, a space and *, or a tab, and the name"},
        {"hello world", {}, "not a checksum line: DIGEST  NAME, TYPE (NAME) = DIGEST or NAME CRC32"},
        {"hello\tworld", {}, "not a checksum line: DIGEST  NAME, TYPE (NAME) = DIGEST or NAME CRC32"},
        {md5 + "\ta",
         {},
         "a digest of 32 digits may be MD2, MD4, MD5, HAVAL128, TIGER128 or RIPE-MD128: name the type "
         "with --algo"},
        {md5 + std::string("  a\0b", 5), {HASH_MD5}, "the line holds a NUL byte"},
    };
    for (const TProblemCase& c : cases) {
        std::vector<THashRequest> untagged;
        for (const std::uint32_t type : c.Untagged)
            untagged.push_back({type, 3});
        const TChecksumLine line = ParseChecksumLine(c.Line, untagged);
        EXPECT_EQ(line.Kind, TChecksumLine::TKind::Unreadable) << c.Line;
        EXPECT_EQ(line.Problem, c.Problem) << c.Line;
    }
}

struct TListLine
{
    std::string Line;
    std::string Name;   // the entry's, or empty for a line that cannot be read
    TGnuForm FormAfter; // the list's form after the line
};

// The first GNU entry of a list sets where names start in the rest, as coreutils read lists: after a
// tab alone a marker is the name's own; after a marker a tab alone is refused. A line that is no GNU
// entry sets nothing.
TEST(ChecksumLine, TheFirstGnuLineSetsTheFormOfTheList)
{
    using enum TGnuForm;
    const std::string md5 = kMd5Abc;
    const std::vector<TListLine> lists[] = {
        {{md5 + "\ta", "a", Tabbed},
         {md5 + "  b", " b", Tabbed},
         {md5 + " *c", "*c", Tabbed},
         {md5 + "\t d", " d", Tabbed},
         {"MD5 (e) = " + md5, "e", Tabbed}},
        {{"0123\tx", "", Unknown},
         {md5 + "\t a", "a", Marked},
         {md5 + "\tb", "", Marked},
         {md5 + " *c", "c", Marked},
         {"f 352441c2", "f", Marked}},
    };
    for (const std::vector<TListLine>& list : lists) {
        TGnuForm form = Unknown;
        for (const TListLine& l : list) {
            const TChecksumLine line = ParseChecksumLine(l.Line, {{HASH_MD5, 3}}, &form);
            EXPECT_EQ(line.Kind, l.Name.empty() ? TChecksumLine::TKind::Unreadable : TChecksumLine::TKind::Entry)
                << l.Line;
            EXPECT_EQ(line.Entry.Name, l.Name) << l.Line;
            EXPECT_EQ(form, l.FormAfter) << l.Line;
        }
    }
    TGnuForm marked = Marked;
    EXPECT_EQ(
        ParseChecksumLine(md5 + "\tb", {{HASH_MD5, 3}}, &marked).Problem,
        "the name follows a tab alone, where the list's earlier lines have two spaces or a space and * before it");
}

TEST(ChecksumLine, NamesOfTypesAndOfLists)
{
    using TTypes = std::vector<std::uint32_t>;
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("sha256")), TTypes{HASH_SHA256});
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("havAL224")), TTypes{HASH_HAVAL224});
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("Tiger")), TTypes{HASH_TIGER192});
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("tiger128")), TTypes{HASH_TIGER128});
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("crc32")), (TTypes{HASH_CRC32, HASH_CRC32B}));
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("CRC32b")), TTypes{HASH_CRC32B});
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("ripemd-128")), TTypes{HASH_RIPEMD128});
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("SHA224")), TTypes{});
    EXPECT_EQ(TypesOf(ChecksumTypesOfName("")), TTypes{});

    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("/srv/SHA256SUMS")), TTypes{HASH_SHA256});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("MD5SUMS")), TTypes{HASH_MD5});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("sha1sum.txt")), TTypes{HASH_SHA1});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("debian-12.iso.sha512")), TTypes{HASH_SHA512});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("a.MD5SUM")), TTypes{HASH_MD5});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("dir.sha384/list.sfv")), TTypes{HASH_CRC32B});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("dir.sha384/list.txt")), TTypes{});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName("checksums")), TTypes{});
    EXPECT_EQ(TypesOf(ChecksumTypesOfListName(".md5")), TTypes{});
}

TEST(ChecksumLine, EscapingRoundTripsAndRefusesWhatCoreutilsRefuse)
{
    for (const std::string name : {"plain", "a\\b", "line\nbreak", "cr\rhere", "\\\\\n\r", ""}) {
        bool escaped;
        const std::string text = EscapeChecksumName(name, escaped);
        EXPECT_EQ(escaped, name.find_first_of("\\\n\r") != std::string::npos) << name;
        EXPECT_EQ(text.find_first_of("\n\r"), std::string::npos) << name;
        EXPECT_EQ(UnescapeChecksumName(text), name);
    }
    for (const char* bad : {"a\\", "\\t", "\\x41", "ok\\\\\\"})
        EXPECT_EQ(UnescapeChecksumName(bad), std::nullopt) << bad;
}

class ChecksumListReaderTest : public TempDirTest
{
protected:
    std::vector<std::string> ReadAll(const std::string& Bytes, std::vector<TChecksumListReader::TRead>* Kinds = nullptr)
    {
        const std::string path = Write("list", Bytes);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        TChecksumListReader reader(fd);
        std::vector<std::string> lines;
        std::string line;
        for (TChecksumListReader::TRead read; (read = reader.Next(line)) != TChecksumListReader::End;) {
            EXPECT_NE(read, TChecksumListReader::Error);
            if (read == TChecksumListReader::Error)
                break;
            lines.push_back(line);
            if (Kinds)
                Kinds->push_back(read);
        }
        ::close(fd);
        return lines;
    }
};

TEST_F(ChecksumListReaderTest, LinesAcrossBlocksTheLastWithoutABreakAndEmptyOnes)
{
    // Lines of 1000 bytes straddle the 64 KiB blocks at every offset the reader meets.
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        expected.push_back(std::string(999, static_cast<char>('a' + i % 26)) + (i % 2 ? "\r" : ""));
        bytes += expected.back() + "\n";
    }
    bytes += "\n\nlast";
    expected.insert(expected.end(), {"", "", "last"});
    EXPECT_EQ(ReadAll(bytes), expected);
    EXPECT_EQ(ReadAll(""), std::vector<std::string>{});
    EXPECT_EQ(ReadAll("one\n"), std::vector<std::string>{"one"});
}

TEST_F(ChecksumListReaderTest, ALineTooLongIsSkippedWithoutBeingKept)
{
    std::vector<TChecksumListReader::TRead> kinds;
    const auto lines = ReadAll("first\n" + std::string(kLongestChecksumLine + 1, 'x') + "\nafter\n" +
                                   std::string(kLongestChecksumLine, 'y'),
                               &kinds);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(kinds, (std::vector{TChecksumListReader::Line, TChecksumListReader::TooLong, TChecksumListReader::Line,
                                  TChecksumListReader::Line}));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "after");
    EXPECT_EQ(lines[3].size(), kLongestChecksumLine);
}

class ChecksumCheckTest : public TempDirTest
{};

TEST_F(ChecksumCheckTest, MatchesInEitherByteOrderAndTellsWhichTypeMatched)
{
    const std::string abc = Write("abc", "abc");
    const auto entryOf = [&](const std::string& Line, const std::string& Name) {
        TChecksumLine line = ParseChecksumLine(Line + Name, {});
        EXPECT_EQ(line.Kind, TChecksumLine::TKind::Entry) << Line << line.Problem;
        return line.Entry;
    };
    // rhash's CRC32 is CRC32b in the other byte order; this library's own CRC32 order matches CRC32.
    TChecksumVerdict verdict = CheckChecksumEntry(entryOf("CRC32 (", abc + ") = 352441c2"), -1);
    ASSERT_EQ(verdict.Kind, TChecksumVerdict::Matched);
    EXPECT_EQ(DescribeMatch(verdict.Match), "CRC32b, byte order of other tools");
    std::string ownCrc32;
    ASSERT_EQ(HashStr(HASH_CRC32, "abc", ownCrc32), HASH_NOERROR);
    verdict = CheckChecksumEntry(entryOf("CRC32 (", abc + ") = " + ownCrc32), -1);
    ASSERT_EQ(verdict.Kind, TChecksumVerdict::Matched);
    EXPECT_EQ(DescribeMatch(verdict.Match), "CRC32");
    verdict = CheckChecksumEntry(entryOf("TIGER (", abc + ") = " + kRhashTigerAbc), -1);
    ASSERT_EQ(verdict.Kind, TChecksumVerdict::Matched);
    EXPECT_EQ(DescribeMatch(verdict.Match), "TIGER192, byte order of other tools");
    verdict = CheckChecksumEntry(entryOf("SHA512 (", abc + ") = " + kSha512Abc), -1);
    ASSERT_EQ(verdict.Kind, TChecksumVerdict::Matched);
    EXPECT_EQ(DescribeMatch(verdict.Match), "SHA512");

    std::string wrong = kSha512Abc;
    wrong.back() = 'e';
    EXPECT_EQ(CheckChecksumEntry(entryOf("SHA512 (", abc + ") = " + wrong), -1).Kind, TChecksumVerdict::Mismatched);
}

TEST_F(ChecksumCheckTest, MissingUnreadableAndStandardInput)
{
    const auto entry = [](const std::string& Name) {
        return TChecksumEntry{TChecksumFormat::Gnu, {{HASH_MD5, 3}}, kMd5Abc, Name};
    };
    EXPECT_EQ(CheckChecksumEntry(entry(Path("absent")), -1).Kind, TChecksumVerdict::Missing);
    // A link to nothing is missing too, as coreutils count it; a directory is not.
    std::filesystem::create_symlink(Path("nowhere"), Path("dangling"));
    EXPECT_EQ(CheckChecksumEntry(entry(Path("dangling")), -1).Kind, TChecksumVerdict::Missing);
    const TChecksumVerdict directory = CheckChecksumEntry(entry(m_dir.string()), -1);
    EXPECT_EQ(directory.Kind, TChecksumVerdict::Unreadable);
    EXPECT_EQ(directory.Reason, "Is a directory");
    Write("file", "abc");
    EXPECT_EQ(CheckChecksumEntry(entry(Path("file/under")), -1).Kind, TChecksumVerdict::Unreadable);

    const int fd = ::open(Write("stdin", "abc").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(CheckChecksumEntry(entry("-"), fd).Kind, TChecksumVerdict::Matched);
    ::close(fd);
}

// Progress over a whole list: the bytes of every listed file, a file listed twice counted twice, a
// missing one not at all; it never goes back and ends at the total. Names are found in the list's
// folder, whatever the current directory; a callback that throws stops the walk where it is.
TEST_F(ChecksumCheckTest, ProgressRunsOverTheWholeListAndStopsWhenTheCallbackThrows)
{
    const std::string big(300 * 1024, 'x');
    Write("big", big);
    Write("abc", "abc");
    const std::string bigMd5 = [&] {
        std::string digest;
        EXPECT_EQ(HashStr(HASH_MD5, big, digest), HASH_NOERROR);
        return digest;
    }();
    const std::string list =
        Write("MD5SUMS", bigMd5 + "  big\n" + kMd5Abc + "  abc\n" + kMd5Abc + "  gone\n" + bigMd5 + "  big\n");
    const TChecksumListSource source{.Fd = ::open(list.c_str(), O_RDONLY | O_CLOEXEC),
                                     .Untagged = {{HASH_MD5, 3}},
                                     .InFd = std::nullopt,
                                     .Folder = m_dir.string()};
    ASSERT_GE(source.Fd, 0);
    const std::optional<std::uint64_t> total = ChecksumListBytes(source);
    ASSERT_EQ(total, 2 * big.size() + 3);

    ASSERT_EQ(::lseek(source.Fd, 0, SEEK_SET), 0);
    std::vector<TChecksumVerdict::TKind> verdicts;
    std::vector<TProgress> reports;
    const TProgressCallback onProgress([&](const TProgress& Progress) { reports.push_back(Progress); },
                                       std::chrono::steady_clock::duration::zero());
    const auto onItem = [&](const TChecksumListItem& Item) { verdicts.push_back(Item.Verdict.Kind); };
    EXPECT_EQ(CheckChecksumList(source, onItem, onProgress, *total), 0);
    using enum TChecksumVerdict::TKind;
    EXPECT_EQ(verdicts, (std::vector{Matched, Matched, Missing, Matched}));
    ASSERT_FALSE(reports.empty());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].Total, *total);
        if (i > 0) {
            EXPECT_GE(reports[i].Done, reports[i - 1].Done) << "report " << i;
        }
    }
    EXPECT_EQ(reports.back().Done, *total);

    // Cancelled inside the second file: the first one's verdict is all that came.
    ASSERT_EQ(::lseek(source.Fd, 0, SEEK_SET), 0);
    verdicts.clear();
    struct TCancelled
    {};
    const TProgressCallback cancel(
        [&](const TProgress& Progress) {
            if (Progress.Done > big.size())
                throw TCancelled{};
        },
        std::chrono::steady_clock::duration::zero());
    EXPECT_THROW(static_cast<void>(CheckChecksumList(source, onItem, cancel, *total)), TCancelled);
    EXPECT_EQ(verdicts, std::vector{Matched});
    ::close(source.Fd);
}

} // namespace
