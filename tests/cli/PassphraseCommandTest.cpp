// `vexilock-cli passphrase`: the lists, the options, the user's list files and the entropy line.
#include "passwords/Passphrase.h"
#include "passwords/PassphraseLists.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/unit/TempDirTest.h"

#include <gtest/gtest.h>
#include <set>

namespace {

std::vector<std::string> PartsOf(const std::string& Line, const std::string& Separator)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto end = Line.find(Separator, start);
        parts.push_back(Line.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + Separator.size();
    }
}

template <class TList>
std::set<std::string> WordsOf(const TList& List, bool Capitalise = false)
{
    std::set<std::string> words;
    for (const std::string_view word : List) {
        const std::array<std::string_view, 1> one = {word};
        words.emplace(GeneratePassphrase(one, {.Words = 1, .Capitalise = Capitalise}, SystemDraw));
    }
    return words;
}

TEST(PassphraseCommand, DefaultsToSixEnglishWordsAndSaysTheEntropy)
{
    const auto r = RunCliWith({"passphrase", "--separator", " "});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = LinesOf(r.Out);
    ASSERT_EQ(lines.size(), 1u);
    const auto english = WordsOf(EnglishWords());
    const auto parts = PartsOf(lines[0], " ");
    ASSERT_EQ(parts.size(), 6u) << lines[0];
    for (const auto& word : parts)
        EXPECT_TRUE(english.count(word)) << word;
    EXPECT_EQ(r.Err, "vexilock-cli: 77.5 bits of entropy per passphrase (6 words from a list of 7776)\n");
    // The separator is a hyphen unless given.
    EXPECT_GE(PartsOf(LinesOf(RunCliWith({"passphrase"}).Out).at(0), "-").size(), 6u);
}

TEST(PassphraseCommand, UkrainianWordsWithEveryOption)
{
    const auto r = RunCliWith({"passphrase", "--list", "uk", "--words", "4", "--separator", "·", "--capitalise",
                               "--number", "--count", "30"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = LinesOf(r.Out);
    ASSERT_EQ(lines.size(), 30u);
    const auto capitalised = WordsOf(UkrainianWords(), true);
    for (const auto& line : lines) {
        const auto parts = PartsOf(line, "·");
        ASSERT_EQ(parts.size(), 4u) << line;
        int numbered = 0;
        for (auto word : parts) {
            if (word.back() >= '0' && word.back() <= '9') {
                ++numbered;
                word.pop_back();
            }
            EXPECT_TRUE(capitalised.count(word)) << word;
        }
        EXPECT_EQ(numbered, 1) << line;
    }
    EXPECT_NE(r.Err.find(" 57.0 bits "), std::string::npos) << r.Err;
}

using PassphraseCommandFile = TempDirTest;

TEST_F(PassphraseCommandFile, UserListsNeedAThousandWordsAndFourForNoWarning)
{
    const auto listOf = [this](std::size_t Words) {
        std::string text;
        for (std::size_t i = 0; i < Words; ++i)
            text += "w" + std::to_string(i) + "\n";
        return Write("words.txt", text);
    };
    const auto few = RunCliWith({"passphrase", "--list", listOf(999)});
    EXPECT_EQ(few.Status, 1);
    EXPECT_TRUE(few.Out.empty());
    EXPECT_NE(few.Err.find("has 999 distinct words; a passphrase list needs at least 1000"), std::string::npos)
        << few.Err;

    const auto warned = RunCliWith({"passphrase", "--list", listOf(1000), "--separator", " "});
    EXPECT_EQ(warned.Status, 0);
    EXPECT_NE(warned.Err.find("warning: \"" + Path("words.txt") + "\" has only 1000 distinct words"), std::string::npos)
        << warned.Err;
    for (const auto& word : PartsOf(LinesOf(warned.Out).at(0), " "))
        EXPECT_EQ(word[0], 'w') << word;

    const auto enough = RunCliWith({"passphrase", "--list", listOf(4000)});
    EXPECT_EQ(enough.Status, 0);
    EXPECT_EQ(enough.Err.find("warning"), std::string::npos) << enough.Err;

    const auto missing = RunCliWith({"passphrase", "--list", Path("none.txt")});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("none.txt"), std::string::npos) << missing.Err;
}

TEST(PassphraseCommand, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> bad = {
        {"passphrase", "--words", "2"},    {"passphrase", "--words", "21"}, {"passphrase", "--count", "0"},
        {"passphrase", "--count", "1001"}, {"passphrase", "--words", "x"},  {"passphrase", "extra"},
    };
    for (const auto& args : bad) {
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 2) << args.back();
        EXPECT_FALSE(r.Err.empty());
        EXPECT_TRUE(r.Out.empty());
    }
}

} // namespace
