// `vexilock-cli dict`: the count and the verdict with their statuses, the password from an argument or
// from standard input (UTF-8 turned into Windows-1251), leaked-password lists by hash, and word lists
// that cannot be used.
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace {

class DictCommandTest : public TempDirTest
{
protected:
    std::string Fifo(const std::string& Name) const
    {
        const std::string path = Path(Name);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        return path;
    }
};

const std::string kFound = "Пароль знайдено в словнику!\n";
const std::string kNotFound = "Пароль не знайдено!\n";

struct TDictCase
{
    const char* Name;
    std::string List;                  // Windows-1251 bytes
    std::vector<std::string> Password; // the argument, or none
    std::string Input;                 // standard input
    std::string Out;
    int Status;
};

// The case's name stands for it in test listings and failures.
void PrintTo(const TDictCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const TDictCase kDictCases[] = {
    {"FoundExactly", "abc\nAbc\n abc\n", {"Abc"}, "", "Кількість рядків: 3\n" + kFound, 0},
    {"CaseCounts", "abc\nAbc\n abc\n", {"ABC"}, "", "Кількість рядків: 3\n" + kNotFound, 1},
    {"NoTrailingBlankIgnored", "abc\nAbc\n abc", {"abc "}, "", "Кількість рядків: 3\n" + kNotFound, 1},
    {"EmptyFile", "", {"a"}, "", "Кількість рядків: 0\n" + kNotFound, 1},
    {"CyrillicCaseCounts", "\xef\xe0\xf0\xee\xeb\xfc\n", {"Пароль"}, "", "Кількість рядків: 1\n" + kNotFound, 1},
    {"FromStandardInput", "a\r\nb\r\n", {}, "b\n", "Кількість рядків: 2\n" + kFound, 0},
    {"StandardInputLineEndsAtCr", "a\rb\r", {}, "b\r\n", "Кількість рядків: 2\n" + kFound, 0},
    {"EmptyLineOfStandardInput", "a\n\nb", {}, "\n", "Кількість рядків: 3\n" + kFound, 0},
    {"EmptyArgumentNotAfterFinalBreak", "a\nb\n", {""}, "", "Кількість рядків: 2\n" + kNotFound, 1},
};

class DictCommandCaseTest : public DictCommandTest, public ::testing::WithParamInterface<TDictCase>
{};

TEST_P(DictCommandCaseTest, PrintsTheCountAndTheVerdict)
{
    const TDictCase& c = GetParam();
    std::vector<std::string> args{"dict", "--dict", Write("dic.txt", c.List)};
    args.insert(args.end(), c.Password.begin(), c.Password.end());
    const auto r = RunCliWith(args, c.Input);
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_EQ(r.Status, c.Status) << r.Err;
    EXPECT_EQ(r.Err, "");
}

INSTANTIATE_TEST_SUITE_P(All, DictCommandCaseTest, ::testing::ValuesIn(kDictCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DictCommandTest, ACyrillicPasswordIsFoundByItsWindows1251Bytes)
{
    const auto r = RunCliWith({"dict", "--dict", Write("dic.txt", "qwerty\n\xef\xe0\xf0\xee\xeb\xfc\n"), "пароль"});
    EXPECT_EQ(r.Out, "Кількість рядків: 2\n" + kFound);
    EXPECT_EQ(r.Status, 0) << r.Err;
}

// A leaked-password list generated in the published form (see tests/data/leaked_list.py): the verdict
// from the search alone, how often the password was seen after it, and the count of its lines first
// only with --count (a full read of a list that may hold tens of gigabytes).
TEST_F(DictCommandTest, ALeakedListAnswersWithHowOftenThePasswordWasSeen)
{
    const std::string list = VX_LEAKED_LISTS "/mixed.txt";
    const std::string lines = "Кількість рядків: 100000\n";
    const struct
    {
        bool Count;
        std::vector<std::string> Password;
        std::string Input;
        std::string Out;
        int Status;
    } cases[] = {
        {true, {"password"}, "", lines + kFound + "Пароль зустрічається у витоках 3861493 разів\n", 0},
        {false, {"password"}, "", kFound + "Пароль зустрічається у витоках 3861493 разів\n", 0},
        {false, {"with blank"}, "", kFound + "Пароль зустрічається у витоках 7 разів\n", 0},
        {false, {"Пароль1"}, "", kFound + "Пароль зустрічається у витоках 42 разів\n", 0}, // by its UTF-8 bytes
        {false, {}, "iloveyou\r\n", kFound + "Пароль зустрічається у витоках 1 разів\n", 0},
        {true, {"пароль1"}, "", lines + kNotFound, 1},
        {false, {"пароль1"}, "", kNotFound, 1},
        {false, {"Password"}, "", kNotFound, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"dict", "--dict", list};
        if (c.Count)
            args.push_back("--count");
        args.insert(args.end(), c.Password.begin(), c.Password.end());
        const auto r = RunCliWith(args, c.Input);
        EXPECT_EQ(r.Out, c.Out) << c.Input;
        EXPECT_EQ(r.Status, c.Status) << r.Err;
        EXPECT_EQ(r.Err, "");
    }
}

// Lists of other hashes in the published form would answer every password "not found" (1), which a
// script takes for "never leaked": they are refused (2) with the form they are in and the one read.
TEST_F(DictCommandTest, ALeakedListOfAnotherHashIsRefused)
{
    const std::string read = "; only lists of SHA-1 hashes (40 hexadecimal digits, a colon, a count) are read\n";
    const struct
    {
        const char* Name;
        std::string List;
        std::string Form;
    } cases[] = {
        // NTLM of "password", as the NTLM list has it.
        {"ntlm.txt", "8846F7EAEE8FB117AD06BDD830B7586C:3861493\n8846F7EAEE8FB117AD06BDD830B7586D:1\n",
         "NTLM hashes (32 hexadecimal digits)"},
        // The range of the SHA-1 prefix 5BAA6, with the suffix of "password", as the range query answers.
        {"5BAA6.txt", "0018A45C4D1DEF81644B54AB7F969B88D65:10\r\n1E4C9B93F3F0682250B6CF8331B7EE68FD8:3861493\r\n",
         "a range file of SHA-1 suffixes (35 hexadecimal digits)"},
        {"sha256.txt", "5E884898DA28047151D0E56F8DC6292773603D0D6AABBDD62A11EF721D1542D8:3861493\n",
         "hashes of 64 hexadecimal digits"},
    };
    for (const auto& c : cases) {
        const std::string list = Write(c.Name, c.List);
        const auto r = RunCliWith({"dict", "--dict", list, "password"});
        EXPECT_EQ(r.Status, 2) << c.Name;
        EXPECT_EQ(r.Err,
                  "vexilock-cli: Cannot use leaked-password list \"" + list + "\": line 1 looks like " + c.Form + read);
        EXPECT_EQ(r.Out, "") << c.Name;
    }
}

// The number of bits in an estimate line "Оцінка: N біт, ...".
int EstimateBits(const std::string& Line)
{
    const std::string prefix = "Оцінка: ";
    EXPECT_EQ(Line.rfind(prefix, 0), 0u) << Line;
    return std::stoi(Line.substr(prefix.size()));
}

// --strength adds the estimate after the verdict and keeps the statuses; the list's words inside the
// password, and a password the list holds, weaken it.
TEST_F(DictCommandTest, StrengthFollowsTheVerdictAndCountsTheListsWords)
{
    const std::string empty = Write("empty.txt", "");
    const std::string mine = Write("mine.txt", "qwerty\nZORVEXQLM\n");
    const std::string leaked = VX_LEAKED_LISTS "/mixed.txt";
    const auto run = [](const std::string& List, const std::string& Password) {
        return RunCliWith({"dict", "--dict", List, "--strength", Password});
    };
    const auto alone = run(empty, "zorvexqlm2024");
    ASSERT_EQ(LinesOf(alone.Out).size(), 3u) << alone.Out;
    EXPECT_EQ(alone.Status, 1);
    const auto inside = run(mine, "zorvexqlm2024");
    EXPECT_EQ(inside.Status, 1);
    EXPECT_LT(EstimateBits(LinesOf(inside.Out)[2]) + 10, EstimateBits(LinesOf(alone.Out)[2])) << inside.Out;

    const auto whole = run(mine, "ZORVEXQLM");
    EXPECT_EQ(whole.Out,
              "Кількість рядків: 2\n" + kFound + "Оцінка: 1 біт, підбір: офлайн < 1 с, онлайн < 1 с, дуже слабкий\n");
    EXPECT_EQ(whole.Status, 0);

    const auto seen = run(leaked, "with blank");
    EXPECT_EQ(seen.Status, 0);
    ASSERT_EQ(LinesOf(seen.Out).size(), 3u) << seen.Out;
    EXPECT_EQ(LinesOf(seen.Out)[2], "Оцінка: 0 біт, підбір: офлайн < 1 с, онлайн < 1 с, дуже слабкий");
    // A list that holds a password zxcvbn thinks strong makes it "дуже слабкий" all the same.
    const auto held = run(Write("held.txt", "q7#Vx!2mLz@9Rw$kT4\n"), "q7#Vx!2mLz@9Rw$kT4");
    ASSERT_EQ(LinesOf(held.Out).size(), 3u) << held.Out;
    EXPECT_TRUE(LinesOf(held.Out)[2].ends_with(", дуже слабкий")) << held.Out;
    const auto unseen = run(leaked, "with blanks");
    EXPECT_EQ(unseen.Status, 1);
    EXPECT_GT(EstimateBits(LinesOf(unseen.Out)[1]), 10) << unseen.Out;
}

// Any error is 2, as grep answers, so that a script never reads a failure as "not found" (1).
TEST_F(DictCommandTest, UnusableInputsFailWithAMessage)
{
    const struct
    {
        const char* Name;
        std::vector<std::string> Args;
        std::string Input;
        int Status;
        std::string Err; // a part of the message
    } cases[] = {
        {"missing list", {"dict", "--dict", Path("missing.txt"), "a"}, "", 2, "vexilock-cli: Словник не знайдено!\n"},
        {"missing folder on the way",
         {"dict", "--dict", Path("missing/dic.txt"), "a"},
         "",
         2,
         "vexilock-cli: Словник не знайдено!\n"},
        {"directory as list",
         {"dict", "--dict", m_dir.string(), "a"},
         "",
         2,
         "vexilock-cli: " + m_dir.string() + " — це папка\n"},
        {"FIFO as list",
         {"dict", "--dict", Fifo("fifo"), "a"},
         "",
         2,
         "vexilock-cli: " + Path("fifo") + " — не звичайний файл\n"},
        {"device as list",
         {"dict", "--dict", "/dev/null", "a"},
         "",
         2,
         "vexilock-cli: /dev/null — не звичайний файл\n"},
        {"no Windows-1251 byte", {"dict", "--dict", Write("dic.txt", "a\n"), "中"}, "", 2, "PASSWORD"},
        {"empty standard input", {"dict", "--dict", Write("dic.txt", "a\n")}, "", 2, "standard input is empty"},
        {"no --dict", {"dict", "a"}, "", 2, "--dict"},
        {"damaged leaked-password list",
         {"dict", "--dict",
          Write("leaked.txt", "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8:3\n5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8\n"),
          "password"},
         "",
         2,
         "leaked.txt\": line 2 is not HASH:COUNT"},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args, c.Input);
        EXPECT_EQ(r.Status, c.Status) << c.Name;
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Name << ": " << r.Err;
        EXPECT_EQ(r.Out, "") << c.Name;
    }
}

} // namespace
