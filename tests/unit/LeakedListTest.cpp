// Leaked-password lists by hash: the format told from the first lines, lookups in generated lists of
// each line ending (passwords planted at the first line, the last line and around the middle, and their
// absent neighbours), the UTF-8 form of a Cyrillic password, the line count, the rows a view reads, and
// damaged or unsorted lists refused with the line number.
#include "passwords/LeakedList.h"

#include "common/Exception.h"
#include "tests/unit/TempDirTest.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A planted password as the generator's manifest tells it.
struct TPlanted
{
    std::uint64_t Line = 0, Count = 0;
    std::string Hex, Password; // the password in UTF-8
};

std::string ListPath(const std::string& LineEnd)
{
    return VX_LEAKED_LISTS "/"s + LineEnd + ".txt";
}

std::vector<TPlanted> PlantedIn(const std::string& LineEnd)
{
    std::ifstream in(ListPath(LineEnd) + ".planted");
    std::vector<TPlanted> planted;
    for (std::string row; std::getline(in, row);) {
        std::istringstream fields(row);
        TPlanted p;
        fields >> p.Line >> p.Count >> p.Hex;
        fields.ignore(1);
        std::getline(fields, p.Password);
        planted.push_back(p);
    }
    return planted;
}

TSha1Digest DigestOf(const std::string& Hex)
{
    TSha1Digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<std::uint8_t>(std::stoul(Hex.substr(2 * i, 2), nullptr, 16));
    return digest;
}

// The digest one above or below: a hash next to a planted one that no list holds.
TSha1Digest Neighbour(TSha1Digest Digest, int Step)
{
    for (std::size_t i = Digest.size(); i-- > 0;) {
        const bool carries = Step > 0 ? Digest[i] == 0xff : Digest[i] == 0;
        Digest[i] = static_cast<std::uint8_t>(Digest[i] + Step);
        if (!carries)
            break;
    }
    return Digest;
}

std::uint64_t LinesOf(const std::string& LineEnd)
{
    return LineEnd == "lf" ? 2000000 : LineEnd == "crlf" ? 1000000 : 100000;
}

class LeakedListGeneratedTest : public ::testing::TestWithParam<std::string>
{};

// The line at Offset of the list, read on its own: without its line feed, with its CR if it has one.
std::string LineAt(const std::string& LineEnd, std::uint64_t Offset)
{
    std::ifstream in(ListPath(LineEnd), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(Offset));
    std::string line;
    std::getline(in, line);
    return line;
}

// Each answer also says where the line is, or where it would be: a neighbour below a planted hash
// would stand on the planted line's place, one above on the next line's.
TEST_P(LeakedListGeneratedTest, FindsEveryPlantedPasswordWithItsCountAndNoNeighbour)
{
    const std::optional<TLeakedList> list = TLeakedList::Open(ListPath(GetParam()));
    ASSERT_TRUE(list);
    const std::vector<TPlanted> planted = PlantedIn(GetParam());
    ASSERT_EQ(planted.size(), 6u);
    // Sorted by hash, as the generator planted them: the first line, around the middle, the last line.
    EXPECT_EQ(planted.front().Line, 1u);
    EXPECT_EQ(planted.back().Line, LinesOf(GetParam()));
    for (const TPlanted& p : planted) {
        SCOPED_TRACE(p.Password);
        const TLeakedAnswer found = list->Find(DigestOf(p.Hex));
        EXPECT_EQ(found.Seen, p.Count);
        const std::string line = LineAt(GetParam(), found.LineStart);
        EXPECT_EQ(line.substr(0, line.find('\r')), p.Hex + ':' + std::to_string(p.Count));
        const TLeakedAnswer above = list->Find(Neighbour(DigestOf(p.Hex), +1));
        EXPECT_EQ(above.Seen, std::nullopt);
        EXPECT_EQ(above.LineStart, found.LineStart + line.size() + 1);
        const TLeakedAnswer below = list->Find(Neighbour(DigestOf(p.Hex), -1));
        EXPECT_EQ(below.Seen, std::nullopt);
        EXPECT_EQ(below.LineStart, found.LineStart);
    }
    EXPECT_EQ(list->Find(TSha1Digest{}).Seen, std::nullopt);
    EXPECT_EQ(list->Find(TSha1Digest{}).LineStart, 0u);
    TSha1Digest highest;
    highest.fill(0xff);
    EXPECT_EQ(list->Find(highest).Seen, std::nullopt);
    EXPECT_EQ(list->Find(highest).LineStart, list->Size());
}

TEST_P(LeakedListGeneratedTest, FindsPasswordsByTheirWindows1251AndUtf8Bytes)
{
    const std::optional<TLeakedList> list = TLeakedList::Open(ListPath(GetParam()));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->FindPassword("password").Seen, 3861493u);
    EXPECT_EQ(list->FindPassword("with blank").Seen, 7u);
    // "Пароль1" in Windows-1251: the list holds the SHA-1 of its UTF-8 bytes, and that line is the answer's.
    const TLeakedAnswer utf8 = list->FindPassword("\xcf\xe0\xf0\xee\xeb\xfc"
                                                  "1");
    EXPECT_EQ(utf8.Seen, 42u);
    const std::string utf8Line = LineAt(GetParam(), utf8.LineStart);
    EXPECT_EQ(utf8Line.substr(0, utf8Line.find('\r')), "E3650EDE647E89D0123A0BC63E32FE115F66E108:42");
    EXPECT_EQ(list->FindPassword("\xef\xe0\xf0\xee\xeb\xfc"
                                 "1")
                  .Seen,
              std::nullopt); // letter case counts
    EXPECT_EQ(list->FindPassword("Password").Seen, std::nullopt);
    EXPECT_EQ(list->FindPassword("").Seen, std::nullopt);
}

TEST_P(LeakedListGeneratedTest, CountsLinesAsAWordListDoes)
{
    const std::optional<TLeakedList> list = TLeakedList::Open(ListPath(GetParam()));
    ASSERT_TRUE(list);
    std::vector<TProgress> reports;
    EXPECT_EQ(list->CountLines(TProgressCallback([&](const TProgress& p) { reports.push_back(p); }, {})),
              LinesOf(GetParam()));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().Done, list->Size());
    EXPECT_EQ(reports.back().Total, list->Size());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, LeakedListGeneratedTest, ::testing::Values("lf", "crlf", "mixed"),
                         [](const auto& Info) { return Info.param; });

class LeakedListTest : public TempDirTest
{
protected:
    std::optional<TLeakedList> Open(const std::string& Bytes) const
    {
        return TLeakedList::Open(Write("list.txt", Bytes));
    }
    // The mixed list with Edit applied to its bytes; Lines are where each line starts.
    std::string Edited(const std::function<void(std::string&, const std::vector<std::size_t>&)>& Edit) const
    {
        std::string bytes = Read(ListPath("mixed"));
        std::vector<std::size_t> starts{0};
        for (std::size_t at = bytes.find('\n'); at + 1 < bytes.size(); at = bytes.find('\n', at + 1))
            starts.push_back(at + 1);
        Edit(bytes, starts);
        return Write("edited.txt", bytes);
    }
};

const std::string kA = "0000000000000000000000000000000000000000";
const std::string kB = "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8";
const std::string kC = "ffffffffffffffffffffffffffffffffffffffff";

// A first line of HEX:COUNT with another number of digits is a list of another hash, which searched as
// words would find no password: it is refused with the form it looks like. A hexadecimal word alone,
// or one too short for any hash, keeps the list a word list.
TEST_F(LeakedListTest, TellsTheFormatFromTheFirstLine)
{
    enum class TRead { Words, Leaked, Refused };
    struct TCase
    {
        const char* Name;
        std::string Bytes;
        TRead Read;
        std::string Refusal = {}; // what follows the list's name
    };
    const std::string ntlm = "8846F7EAEE8FB117AD06BDD830B7586C", suffix = kB.substr(5);
    const std::string sha1Only = "; only lists of SHA-1 hashes (40 hexadecimal digits, a colon, a count) are read";
    const TCase cases[] = {
        {"Empty", "", TRead::Words},
        {"Words", "password\n123456\n", TRead::Words},
        {"HashWithoutCount", kB + "\n", TRead::Words},
        {"NtlmWithoutCount", ntlm + "\n" + kB + "\n", TRead::Words},
        {"HashWithBlankBeforeCount", kB + ": 3\n", TRead::Words},
        {"NtlmWithTextAfterCount", ntlm + ":3 times\n", TRead::Words},
        {"ShortHexWord", "cafe:1\n", TRead::Words},
        {"FifteenDigits", kB.substr(0, 15) + ":1\n", TRead::Words},
        {"OneLineNoBreak", kB + ":3", TRead::Leaked},
        {"LowerCaseCrLf", "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8:3\r\n", TRead::Leaked},
        {"MixedCaseSorted", kA + ":1\n" + kB + ":2\r\n" + kC + ":18446744073709551615\n", TRead::Leaked},
        {"Ntlm", ntlm + ":3861493\n", TRead::Refused,
         "line 1 looks like NTLM hashes (32 hexadecimal digits)" + sha1Only},
        {"NtlmLowerCaseCrLf", "8846f7eaee8fb117ad06bdd830b7586c:3861493\r\n", TRead::Refused,
         "line 1 looks like NTLM hashes (32 hexadecimal digits)" + sha1Only},
        {"RangeFile", suffix + ":3861493\r\n", TRead::Refused,
         "line 1 looks like a range file of SHA-1 suffixes (35 hexadecimal digits)" + sha1Only},
        {"RangeFileLowerCaseNoBreak", "1e4c9b93f3f0682250b6cf8331b7ee68fd8:1", TRead::Refused,
         "line 1 looks like a range file of SHA-1 suffixes (35 hexadecimal digits)" + sha1Only},
        {"ShortHash", kB.substr(1) + ":3\n", TRead::Refused,
         "line 1 looks like hashes of 39 hexadecimal digits" + sha1Only},
        {"LongHash", kB + "0:3\n", TRead::Refused, "line 1 looks like hashes of 41 hexadecimal digits" + sha1Only},
        {"SixteenDigits", kB.substr(0, 16) + ":1\n", TRead::Refused,
         "line 1 looks like hashes of 16 hexadecimal digits" + sha1Only},
        {"CountPast64Bits", kB + ":18446744073709551616\n", TRead::Refused, "line 1 is not HASH:COUNT"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = Write("list.txt", c.Bytes);
        try {
            const std::optional<TLeakedList> list = TLeakedList::Open(name);
            EXPECT_NE(c.Read, TRead::Refused) << "not refused";
            EXPECT_EQ(list.has_value(), c.Read == TRead::Leaked);
        } catch (const Exception& e) {
            EXPECT_EQ(c.Read, TRead::Refused) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("Cannot use leaked-password list \"" + name + "\": " + c.Refusal, 0),
                      0u)
                << e.what();
        }
    }
}

TEST_F(LeakedListTest, AnswersSmallListsLineByLine)
{
    const std::optional<TLeakedList> list = Open(kA + ":1\n" + kB + ":2\r\n" + kC + ":18446744073709551615");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Find(DigestOf(kA)).Seen, 1u);
    EXPECT_EQ(list->Find(DigestOf(kB)).Seen, 2u);
    EXPECT_EQ(list->Find(DigestOf(kB)).LineStart, 43u);
    EXPECT_EQ(list->Find(DigestOf(kC)).Seen, 18446744073709551615u);
    EXPECT_EQ(list->Find(DigestOf(kC)).LineStart, 87u);
    EXPECT_EQ(list->Find(Neighbour(DigestOf(kB), +1)).LineStart, 87u);
    EXPECT_EQ(list->FindPassword("password").Seen, 2u);
    EXPECT_EQ(list->CountLines(), 3u);
}

// Every refusal names the line, whether the first block, a probe or the last lines read found it.
TEST_F(LeakedListTest, RefusesDamagedOrUnsortedListsWithTheLineNumber)
{
    const std::vector<TPlanted> planted = PlantedIn("mixed");
    const TPlanted& middle = planted[2];
    ASSERT_GT(middle.Line, 1000u);
    const auto line = [](const std::vector<std::size_t>& Starts, std::uint64_t Number) { return Starts[Number - 1]; };
    struct TCase
    {
        const char* Name;
        std::function<void(std::string&, const std::vector<std::size_t>&)> Edit;
        std::uint64_t Line;
        const char* What;
    };
    const std::uint64_t m = middle.Line;
    const TCase cases[] = {
        {"FirstTwoSwapped",
         [](std::string& B, const auto& S) { std::swap_ranges(B.begin(), B.begin() + 40, B.begin() + S[1]); }, 2,
         "out of order"},
        {"ThirdLineBadDigit", [&](std::string& B, const auto& S) { B[line(S, 3) + 7] = 'G'; }, 3, "is not HASH:COUNT"},
        {"PlantedLineBadDigit", [&](std::string& B, const auto& S) { B[line(S, m) + 39] = 'x'; }, m,
         "is not HASH:COUNT"},
        {"PlantedLineNoCount",
         [&](std::string& B, const auto& S) {
             B.erase(line(S, m) + 41, line(S, m + 1) - line(S, m) - 41 - (B[line(S, m + 1) - 2] == '\r' ? 2 : 1));
         },
         m, "is not HASH:COUNT"},
        {"PlantedLineLoneCr", [&](std::string& B, const auto& S) { B[line(S, m + 1) - 1] = '\r'; }, m,
         "is not HASH:COUNT"},
        {"LineBeforePlantedSwappedWithIt",
         [&](std::string& B, const auto& S) {
             std::swap_ranges(B.begin() + line(S, m - 1), B.begin() + line(S, m - 1) + 40, B.begin() + line(S, m));
         },
         m, "out of order"},
        {"PlantedLineRepeated",
         [&](std::string& B, const auto& S) { std::copy_n(B.begin() + line(S, m), 40, B.begin() + line(S, m + 1)); },
         m + 1, "out of order"},
        {"PlantedLineMadeLong",
         [&](std::string& B, const auto& S) { B.insert(line(S, m) + 41, std::string(200, '7')); }, m,
         "is not HASH:COUNT"},
        {"EmptyLineAfterPlanted", [&](std::string& B, const auto& S) { B.insert(line(S, m + 1), "\n"); }, m + 1,
         "is not HASH:COUNT"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = Edited(c.Edit);
        const std::string expected = "line " + std::to_string(c.Line) + ' ';
        try {
            const std::optional<TLeakedList> list = TLeakedList::Open(name);
            ASSERT_TRUE(list);
            const auto count = list->Find(DigestOf(middle.Hex)).Seen;
            ADD_FAILURE() << "answered " << count.value_or(0) << " instead of refusing";
        } catch (const Exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Cannot use leaked-password list \"" + name + "\": " + expected), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.What), std::string::npos) << message;
        }
    }
}

// The list is read while the search goes, never held: a file cut short meanwhile is a read error.
TEST_F(LeakedListTest, AListCutShortDuringTheSearchIsAReadError)
{
    const std::string name = Edited([](std::string&, const auto&) {});
    const std::optional<TLeakedList> list = TLeakedList::Open(name);
    ASSERT_TRUE(list);
    std::filesystem::resize_file(name, list->Size() / 4);
    TSha1Digest highest;
    highest.fill(0xff);
    try {
        (void)list->Find(highest);
        ADD_FAILURE() << "answered from a list cut short";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + name + "\": the file shrank while it was read");
    }
}

TEST_F(LeakedListTest, ReadsTheRowsAViewHasInSight)
{
    const std::string bytes = kA + ":1\n" + kB + ":2\r\n" + kC + ":3";
    const std::optional<TLeakedList> list = Open(bytes);
    ASSERT_TRUE(list);
    struct TCase
    {
        std::uint64_t Offset;
        std::size_t Count;
        std::vector<std::string> Rows;
    };
    const TCase cases[] = {
        {0, 5, {kA + ":1", kB + ":2", kC + ":3"}},
        {0, 1, {kA + ":1"}},
        {1, 5, {kB + ":2", kC + ":3"}},  // from the next line start
        {kA.size() + 3, 1, {kB + ":2"}}, // a line start itself
        {bytes.size() - 1, 5, {}},       // in the last line
        {bytes.size() + 100, 5, {}},     // past the end
    };
    for (const TCase& c : cases) {
        std::vector<std::string> rows;
        list->ForLinesFrom(c.Offset, c.Count, [&](std::string_view Row) { rows.emplace_back(Row); });
        EXPECT_EQ(rows, c.Rows) << c.Offset;
    }
}

} // namespace
