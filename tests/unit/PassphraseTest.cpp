// Passphrases: the built-in lists, the draw over many passphrases, the entropy, the user's list files.
#include "passwords/Passphrase.h"

#include "common/Cp1251.h"
#include "common/Exception.h"
#include "common/Random.h"
#include "passwords/PassphraseLists.h"
#include "tests/unit/TempDirTest.h"

#include <array>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <unordered_map>

namespace {

// The shared generator from a fixed seed: the same draws on every run.
TDraw SeededDraw(std::uint32_t Seed)
{
    RandSeed = Seed;
    return SharedGeneratorDraw;
}

std::vector<std::string> Split(std::string_view Text, char Separator)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto end = Text.find(Separator, start);
        parts.emplace_back(Text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The code points of a UTF-8 word (two-byte letters at most, as in both lists).
std::u32string CodePoints(std::string_view Word)
{
    std::u32string letters;
    for (std::size_t i = 0; i < Word.size(); ++i) {
        const auto lead = static_cast<unsigned char>(Word[i]);
        if (lead < 0x80)
            letters += lead;
        else
            letters += (char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(Word[++i]) & 0x3F);
    }
    return letters;
}

TEST(PassphraseLists, HoldDistinctWords)
{
    for (const auto list : {EnglishWords(), UkrainianWords()}) {
        EXPECT_EQ(std::set<std::string_view>(list.begin(), list.end()).size(), 7776u);
        for (const auto word : list)
            EXPECT_FALSE(word.empty() || word.find_first_of(" \t\r\n") != std::string_view::npos) << word;
    }
}

TEST(PassphraseLists, UkrainianWordsFollowTheirRules)
{
    const std::u32string small = U"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя";
    std::set<std::u32string> folded;
    for (const auto word : UkrainianWords()) {
        const std::u32string letters = CodePoints(word);
        EXPECT_GE(letters.size(), 3u) << word;
        EXPECT_LE(letters.size(), 8u) << word;
        // Small Ukrainian letters only: no capitals (so no proper nouns and no case-only pairs), no
        // apostrophe, no hyphen.
        EXPECT_EQ(letters.find_first_not_of(small), std::u32string::npos) << word;
        folded.insert(letters);
        // Every word has a Windows-1251 byte for each letter, so the dictionary check can take it.
        EXPECT_NO_THROW(PassphraseToCp1251(word)) << word;
    }
    EXPECT_EQ(folded.size(), UkrainianWords().size());
}

// Over N draws of each of K words the count of a word is binomial(N, 1/K); Pearson's statistic over all
// K words is close to chi-square with K-1 degrees of freedom, whose standard deviation is sqrt(2(K-1)).
// Six deviations either side fail a fair draw about once in a billion runs, and catch any bias that
// shifts one word in fifty by a tenth.
void ExpectUniform(const std::unordered_map<std::string, std::size_t>& Counts, std::size_t Kinds, std::size_t Draws,
                   const std::string& What)
{
    ASSERT_EQ(Counts.size(), Kinds) << What << ": some word never came";
    const double expected = static_cast<double>(Draws) / static_cast<double>(Kinds);
    double chiSquare = 0;
    for (const auto& [word, count] : Counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    const double freedom = static_cast<double>(Kinds - 1), spread = 6 * std::sqrt(2 * freedom);
    EXPECT_NEAR(chiSquare, freedom, spread) << What;
}

TEST(Passphrase, DrawsEveryWordOfEachListUniformly)
{
    constexpr std::size_t kPhrases = 7776 * 40 / 6;
    for (const auto list : {EnglishWords(), UkrainianWords()}) {
        const TDraw draw = SeededDraw(20261213);
        std::unordered_map<std::string, std::size_t> counts;
        for (std::size_t i = 0; i < kPhrases; ++i)
            for (const auto& word : Split(GeneratePassphrase(list, {.Separator = " "}, draw), ' '))
                ++counts[word];
        ExpectUniform(counts, list.size(), kPhrases * 6, std::string(list.front()));
    }
}

TEST(Passphrase, NumberGoesToAWordAndADigitDrawnUniformly)
{
    const std::array<std::string_view, 3> list = {"кит", "сад", "дім"};
    const TDraw draw = SeededDraw(7);
    constexpr std::size_t kPhrases = 20000;
    std::unordered_map<std::string, std::size_t> places;
    for (std::size_t i = 0; i < kPhrases; ++i) {
        const auto words = Split(GeneratePassphrase(list, {.Words = 4, .Separator = "_", .Number = true}, draw), '_');
        ASSERT_EQ(words.size(), 4u);
        int numbered = 0;
        for (std::size_t k = 0; k < words.size(); ++k) {
            if (!std::isdigit(static_cast<unsigned char>(words[k].back())))
                continue;
            ++numbered;
            ++places[std::to_string(k) + words[k].back()];
        }
        EXPECT_EQ(numbered, 1);
    }
    ExpectUniform(places, 4 * 10, kPhrases, "word and digit");
}

TEST(Passphrase, CapitalisesTheFirstLetterOfEveryWord)
{
    struct TCase
    {
        std::string_view Word, Capitalised;
    };
    constexpr TCase kCases[] = {{"abacus", "Abacus"}, {"яблуко", "Яблуко"}, {"їжак", "Їжак"},   {"єнот", "Єнот"},
                                {"ґанок", "Ґанок"},   {"індик", "Індик"},   {"ялина", "Ялина"}, {"ведмідь", "Ведмідь"},
                                {"9lives", "9lives"}, {"Über", "Über"}};
    for (const auto& c : kCases) {
        const std::array<std::string_view, 1> list = {c.Word};
        const TSecretBytes phrase =
            GeneratePassphrase(list, {.Words = 3, .Separator = "+", .Capitalise = true}, SeededDraw(1));
        const std::string once(c.Capitalised);
        EXPECT_EQ(std::string(phrase), once + "+" + once + "+" + once);
    }
}

TEST(Passphrase, EntropyOfSettings)
{
    struct TCase
    {
        std::size_t ListSize;
        int Words;
        bool Number;
        double Bits; // computed apart: Words * log2(ListSize) + (log2(Words) + log2(10) with a number)
    };
    constexpr TCase kCases[] = {{7776, 6, false, 77.54887502163469}, {7776, 6, true, 83.4557656172432},
                                {7776, 4, true, 57.02117810931048},  {7776, 3, false, 38.77443751081734},
                                {1000, 5, false, 49.82892142331043}, {4000, 8, true, 102.04820237218405},
                                {7776, 20, true, 266.14010626189037}};
    for (const auto& c : kCases) {
        // Neither the separator nor the capitals are drawn, so they add nothing.
        for (const bool capitalise : {false, true})
            EXPECT_NEAR(
                PassphraseEntropy(c.ListSize,
                                  {.Words = c.Words, .Separator = "", .Capitalise = capitalise, .Number = c.Number}),
                c.Bits, 1e-9)
                << c.ListSize << " " << c.Words;
    }
}

TEST(Passphrase, ConvertsToWindows1251AsTheWindowsDo)
{
    EXPECT_EQ(std::string(PassphraseToCp1251("Кит-їжак-ґанок7")), Utf8ToCp1251("Кит-їжак-ґанок7"));
    EXPECT_THROW(PassphraseToCp1251("кит→сад"), EConvertError);
}

// A file of Distinct words, each written twice, with blank lines and CR LF among them, then Extra.
std::string ListText(std::size_t Distinct, const std::string& Extra = "")
{
    std::string text;
    for (std::size_t i = 0; i < Distinct; ++i)
        text += "слово" + std::to_string(i) + "\r\n  слово" + std::to_string(i) + "\n\n";
    return text + Extra;
}

using PassphraseListFile = TempDirTest;

TEST_F(PassphraseListFile, KeepsEachWordOnce)
{
    const auto list = TPassphraseList::FromFile(Write("words.txt", ListText(1000)));
    ASSERT_EQ(list.Words().size(), 1000u);
    EXPECT_EQ(list.Words().front(), "слово0");
    EXPECT_EQ(list.Words().back(), "слово999");
}

TEST_F(PassphraseListFile, RefusesTooFewWordsAndBadFiles)
{
    struct TCase
    {
        std::size_t Distinct;
        std::string Extra, Message;
    };
    const TCase cases[] = {{999, "", "has 999 distinct words; a passphrase list needs at least 1000"},
                           {0, "", "has 0 distinct words"},
                           {1500, "ok\n\xD0\n", ", line 4502: not UTF-8 text"}};
    for (const auto& c : cases) {
        try {
            TPassphraseList::FromFile(Write("words.txt", ListText(c.Distinct, c.Extra)));
            ADD_FAILURE() << c.Message;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(TPassphraseList::FromFile(Path("missing.txt")), Exception);
}

} // namespace
