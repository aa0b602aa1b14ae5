// The word list: line breaks and counts, whole-line search, the progress callback, and files it cannot read.
#include "passwords/WordList.h"

#include "common/Exception.h"
#include "common/FileDescriptors.h"
#include "passwords/LineScanner.h"
#include "tests/unit/TempDirTest.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Fixture whose files are written in the temporary directory from TempDirTest; Load takes the
// in-memory path and Streamed the block-by-block path, so each case can check both paths.
class WordListTest : public TempDirTest
{
protected:
    TWordList Load(const std::string& Bytes) const { return TWordList::LoadFromFile(Write("dic.txt", Bytes)); }

    // The streamed scan of Bytes, read in blocks of Block bytes.
    TWordListScan Streamed(const std::string& Bytes, std::string_view Word, std::size_t Block) const
    {
        // ScanWordList reads through this file's descriptor, so file must stay alive until the
        // scan returns.
        const TInputFile file = OpenInputFile(Write("streamed.txt", Bytes));
        return ScanWordList(file.Handle.Fd(), "streamed.txt", Word, {}, Block);
    }

    // Copies each line through Line(i), in index order, so a whole list can be compared with an
    // expected vector in one EXPECT_EQ.
    static std::vector<std::string> Lines(const TWordList& List)
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < List.Count(); ++i)
            lines.emplace_back(List.Line(i));
        return lines;
    }
};

struct TSplitCase
{
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

// CR LF, a lone CR and a lone LF each end a line, and a final break adds no empty line after it.
// For example, "a\n\rb" is LF then a lone CR, giving "a", "", "b", while "\n\na\n\n" gives "", "",
// "a", "". Blanks, tabs and high bytes stay as they are.
const TSplitCase kSplitCases[] = {
    {"Empty", "", {}},
    {"OneLineNoBreak", "abc", {"abc"}},
    {"ThreeLinesFinalLf", "abc\nAbc\n abc\n", {"abc", "Abc", " abc"}},
    {"ThreeLinesNoFinalBreak", "abc\nAbc\n abc", {"abc", "Abc", " abc"}},
    {"CrLf", "abc\r\nAbc\r\n abc\r\n", {"abc", "Abc", " abc"}},
    {"CrOnly", "abc\rAbc\r abc\r", {"abc", "Abc", " abc"}},
    {"Mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"LfThenCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
    {"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
    {"InnerEmptyLines", "\n\na\n\n", {"", "", "a", ""}},
    {"OnlyABreak", "\r\n", {""}},
    {"BlanksAndTabsKept", " a \t\n", {" a \t"}},
    // Breaks at every position of an eight-byte word and across word boundaries.
    {"LongAndShortLines", "1234567\r\n12345678\r\n\r\n123456789\r", {"1234567", "12345678", "", "123456789"}},
    {"CrLfAcrossAWordBoundary", "1234567\r\nx", {"1234567", "x"}},
    {"Cyrillic", "\xcf\xe0\xf0\xee\xeb\xfc\n", {"\xcf\xe0\xf0\xee\xeb\xfc"}},
};

class WordListSplitTest : public WordListTest, public ::testing::WithParamInterface<TSplitCase>
{};

// Blocks from one byte up: lines and words that straddle a block boundary at every position.
constexpr std::size_t kBlocks[] = {1, 2, 3, 5, 8, 63, 64, 65, kWordListBlock};

// The streamed scan reports only a line count, so only the count is checked against the expected
// lines, for every block size.
TEST_P(WordListSplitTest, EndsLinesAtCrLfLoneCrAndLoneLf)
{
    const TWordList list = Load(GetParam().Bytes);
    EXPECT_EQ(list.Count(), GetParam().Lines.size());
    EXPECT_EQ(Lines(list), GetParam().Lines);
    for (const std::size_t block : kBlocks)
        EXPECT_EQ(Streamed(GetParam().Bytes, "x", block).Lines, GetParam().Lines.size()) << "block " << block;
}

// Each instance is named by its case's Name, so names must be unique and valid test identifiers.
INSTANTIATE_TEST_SUITE_P(All, WordListSplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TFindCase
{
    const char* Name;
    std::string Bytes;
    std::string Word;
    bool Found;
};

// Find matches whole lines by exact bytes. The empty word matches only a real empty line, so
// "a\nb\n" has none. A CR is part of the break, never of the line, so "a\r" matches nothing in
// "a\r\nb".
const TFindCase kFindCases[] = {
    {"CaseCounts", "abc\nAbc\n abc\n", "Abc", true},
    {"NoCaseFolding", "abc\nAbc\n abc\n", "ABC", false},
    {"NoTrimming", "abc\nAbc\n abc\n", "abc ", false},
    {"LeadingBlankKept", "abc\nAbc\n abc\n", " abc", true},
    {"NoPrefixMatch", "abcd\n", "abc", false},
    {"NoSuffixMatch", "xabc\n", "abc", false},
    {"LastLineWithoutBreak", "a\nlast", "last", true},
    {"LastLineCrLf", "a\r\nlast\r\n", "last", true},
    {"LoneCrLines", "one\rtwo\rthree", "two", true},
    {"EmptyWordOnInnerEmptyLine", "a\n\nb\n", "", true},
    {"EmptyWordOnFirstEmptyLine", "\na", "", true},
    {"EmptyWordNotAfterFinalBreak", "a\nb\n", "", false},
    {"EmptyWordNotAfterFinalCrLf", "a\r\nb\r\n", "", false},
    {"EmptyWordInEmptyFile", "", "", false},
    {"WordInEmptyFile", "", "a", false},
    {"WordSpanningTwoLinesIsNoLine", "a\nb\n", "a\nb", false},
    {"WordEndingInCrIsNoLine", "a\r\nb", "a\r", false},
    {"CyrillicBytes", "password\n\xef\xe0\xf0\xee\xeb\xfc\n", "\xef\xe0\xf0\xee\xeb\xfc", true},
    {"CyrillicCaseCounts", "\xef\xe0\xf0\xee\xeb\xfc\n", "\xcf\xe0\xf0\xee\xeb\xfc", false},
};

class WordListFindTest : public WordListTest, public ::testing::WithParamInterface<TFindCase>
{};

// The list in memory and the list streamed from its file answer alike, whatever the blocks.
TEST_P(WordListFindTest, ComparesWholeLinesByteForByte)
{
    // The in-memory list gives the expected line count, which every streamed scan must then
    // reproduce for every block size.
    const TWordList list = Load(GetParam().Bytes);
    EXPECT_EQ(list.Find(GetParam().Word), GetParam().Found);
    for (const std::size_t block : kBlocks) {
        const TWordListScan scan = Streamed(GetParam().Bytes, GetParam().Word, block);
        EXPECT_EQ(scan.Found, GetParam().Found) << "block " << block;
        EXPECT_EQ(scan.Lines, list.Count()) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(All, WordListFindTest, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A list built with no file behaves like an empty file, with no lines and not even an empty one
// for "".
TEST_F(WordListTest, ADefaultListHasNoLines)
{
    const TWordList list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(list.Find(""));
}

// Large enough for several scan slices and search slices; the last line is found, every line is counted.
TEST_F(WordListTest, ALongListIsCountedAndSearchedToTheEnd)
{
    // The line breaks cycle by i % 3 through CR LF, LF and a lone CR, so "w0\r\n", "w1\n", "w2\r".
    // The last line, w299999, has remainder 2 and ends in a lone CR.
    std::string bytes;
    const std::size_t lines = 300000;
    for (std::size_t i = 0; i < lines; ++i)
        bytes += "w" + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    const TWordList list = Load(bytes);
    EXPECT_EQ(list.Count(), lines);
    EXPECT_EQ(list.Line(lines - 1), "w" + std::to_string(lines - 1));
    EXPECT_TRUE(list.Find("w" + std::to_string(lines - 1)));
    // "w300000" is absent even though the line "w30000" exists, so a prefix must not count as a
    // match.
    EXPECT_FALSE(list.Find("w" + std::to_string(lines)));
}

// Even a one-line file must call the callback at least once during loading and again during Find;
// the counter is reset between the two.
TEST_F(WordListTest, ProgressCallbackIsCalledAtOnceByLoadAndFind)
{
    int calls = 0;
    const TProgressCallback onProgress = [&calls] { ++calls; };
    const TWordList list = TWordList::LoadFromFile(Write("dic.txt", "a\n"), onProgress);
    EXPECT_GE(calls, 1);
    calls = 0;
    EXPECT_TRUE(list.Find("a", onProgress));
    EXPECT_GE(calls, 1);
}

// Each unreadable path must throw an Exception whose message names the path in double quotes and
// gives the reason. A FIFO and /dev/zero are refused as not regular files.
TEST_F(WordListTest, FilesThatCannotBeReadAreNamedInTheError)
{
    const struct
    {
        std::string Name;
        const char* Reason;
    } cases[] = {{Path("missing.txt"), "No such file or directory"},
                 {m_dir.string(), "Is a directory"},
                 {Path("fifo"), "Not a regular file"}, // refused without waiting for a writer
                 {"/dev/zero", "Not a regular file"}};
    // The FIFO case depends on this node, so the test stops here if mkfifo fails.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const auto& c : cases) {
        try {
            (void)TWordList::LoadFromFile(c.Name);
            // Reached only when loading did not throw, which counts as a failure for that path.
            ADD_FAILURE() << c.Name << " was loaded";
        } catch (const Exception& e) {
            // The name is searched for with its surrounding quotes, so an unquoted name does not
            // satisfy the check.
            EXPECT_NE(std::string(e.what()).find("\"" + c.Name + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
        }
    }
}

} // namespace
