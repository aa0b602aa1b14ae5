// The generator's options: what they leave out, that every class appears, that the draw is uniform,
// and that the entropy figure counts the passwords the draw can give.
#include "passwords/GeneratorOptions.h"

#include "common/Random.h"
#include "passwords/StrengthEstimate.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

TGeneratorSettings AllClasses(int Length)
{
    TGeneratorSettings settings;
    settings.Length = Length;
    return settings;
}

// A reproducible source for the properties below.
TDraw SeededDraw(std::uint32_t Seed)
{
    auto engine = std::make_shared<std::mt19937>(Seed);
    return [engine](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(*engine); };
}

// A generous bound for a chi-square statistic of Freedom degrees: its mean plus six standard deviations.
double ChiSquareBound(std::size_t Freedom)
{
    return static_cast<double>(Freedom) + 6 * std::sqrt(2.0 * static_cast<double>(Freedom));
}

// Pearson's statistic of Counts against Cells equally likely outcomes (cells never seen count as 0).
double ChiSquare(const std::map<std::string, int>& Counts, std::size_t Cells, int Draws)
{
    const double expected = static_cast<double>(Draws) / static_cast<double>(Cells);
    double sum = static_cast<double>(Cells - Counts.size()) * expected; // the unseen cells
    for (const auto& [outcome, n] : Counts)
        sum += (n - expected) * (n - expected) / expected;
    return sum;
}

TEST(GeneratorOptions, WithoutOptionsThePlainDrawIsUsedUnchanged)
{
    const TGeneratorSettings settings[] = {{}, {true, false, true, false, "", 5}, {false, false, false, true, "ab", 9}};
    for (const TGeneratorSettings& s : settings) {
        RandSeed = 77;
        const std::vector<TSecretBytes> drawn = GeneratePasswords(s, {}, SharedGeneratorDraw);
        RandSeed = 77;
        const std::string plain = GeneratePassword(s.Lower, s.Upper, s.Digits, s.Special, s.SpecialChars,
                                                   static_cast<std::int8_t>(s.Length), SharedGeneratorDraw);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(std::string_view(drawn[0]), plain);
        EXPECT_EQ(OptionsEntropy(s, {}),
                  GeneratorEntropy(s.Lower, s.Upper, s.Digits, s.Special, s.SpecialChars, s.Length));
    }
}

TEST(GeneratorOptions, LeavesOutLookAlikesAndGivenCharacters)
{
    const TGeneratorSettings settings = AllClasses(20);
    const TGeneratorOptions options{true, false, "abc!", 2000};
    const TDraw draw = SeededDraw(1);
    std::string seen;
    for (const TSecretBytes& p : GeneratePasswords(settings, options, draw)) {
        ASSERT_EQ(p.size(), 20u);
        EXPECT_EQ(p.find_first_of(kSimilarChars), std::string::npos) << p;
        EXPECT_EQ(p.find_first_of("abc!"), std::string::npos) << p;
        seen += p;
    }
    // Everything else does turn up: 94 printable characters less the 13 look-alikes and the 4 given.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 26u + 26 + 10 + kDefaultSpecialChars.size() - 13 - 4);
}

// Uniform per position: each position's characters against the alphabet, over many passwords.
TEST(GeneratorOptions, UniformDrawIsUniformAtEveryPosition)
{
    const TGeneratorSettings settings = AllClasses(6);
    const TGeneratorOptions options{true, false, "", 40000};
    const std::size_t alphabet = 26 + 26 + 10 + kDefaultSpecialChars.size() - 13;
    const std::vector<TSecretBytes> passwords = GeneratePasswords(settings, options, SeededDraw(2));
    for (int position = 0; position < settings.Length; ++position) {
        std::map<std::string, int> counts;
        for (const TSecretBytes& p : passwords)
            ++counts[std::string(1, p[position])];
        EXPECT_EQ(counts.size(), alphabet);
        EXPECT_LT(ChiSquare(counts, alphabet, options.Count), ChiSquareBound(alphabet - 1)) << position;
    }
}

// Every class at least once, and every password that has them all equally likely: a small alphabet
// (digits 7 8 9, specials a b) whose 90 qualifying passwords of length 3 can each be counted.
TEST(GeneratorOptions, EveryClassIsUniformOverQualifyingPasswords)
{
    const TGeneratorSettings settings{false, false, true, true, "ab", 3};
    const TGeneratorOptions options{false, true, "0123456", 90 * 300};
    std::map<std::string, int> counts;
    for (const TSecretBytes& p : GeneratePasswords(settings, options, SeededDraw(3))) {
        EXPECT_NE(p.find_first_of("789"), std::string::npos) << p;
        EXPECT_NE(p.find_first_of("ab"), std::string::npos) << p;
        ++counts[std::string(p)];
    }
    EXPECT_EQ(counts.size(), 90u);
    EXPECT_LT(ChiSquare(counts, 90, options.Count), ChiSquareBound(89));
}

TEST(GeneratorOptions, EveryClassAppearsWithTheDefaultClasses)
{
    const TGeneratorSettings settings = AllClasses(5);
    const TGeneratorOptions options{true, true, "", 5000};
    for (const TSecretBytes& p : GeneratePasswords(settings, options, SeededDraw(4)))
        for (const std::string& chars : ChosenClasses(settings, options))
            ASSERT_NE(p.find_first_of(chars), std::string::npos) << p;
}

// log2 of the number of passwords of Length over the classes that have every class, counted one by one.
double CountedEntropy(const std::vector<std::string>& Classes, int Length)
{
    std::string alphabet;
    for (const std::string& c : Classes)
        alphabet += c;
    std::vector<std::size_t> digits(static_cast<std::size_t>(Length), 0);
    long qualifying = 0;
    std::string password(static_cast<std::size_t>(Length), ' ');
    while (true) {
        for (int i = 0; i < Length; ++i)
            password[i] = alphabet[digits[i]];
        bool every = true;
        for (const std::string& c : Classes)
            every = every && password.find_first_of(c) != std::string::npos;
        qualifying += every;
        int i = 0;
        while (i < Length && ++digits[i] == alphabet.size())
            digits[i++] = 0;
        if (i == Length)
            return std::log2(static_cast<double>(qualifying));
    }
}

TEST(GeneratorOptions, EntropyCountsTheQualifyingPasswords)
{
    const struct
    {
        TGeneratorSettings Settings;
        TGeneratorOptions Options;
    } cases[] = {
        {{false, false, true, true, "ab", 3}, {false, true, "0123456", 1}},
        {{true, true, true, true, "!", 4}, {false, true, "defghijklmnopqrstuvwxyzDEFGHIJKLMNOPQRSTUVWXYZ3456789", 1}},
        {{true, true, true, false, "", 4}, {true, true, "cdefghijkmnpqrstuvwxyzCDEFGHJKLMNPQRTUVWXY", 1}},
        {{true, false, false, true, "+-", 5}, {false, true, "cdefghijklmnopqrstuvwxyz", 1}},
        {{false, true, true, false, "", 4}, {true, true, "", 1}}, // 21 + 5 characters
    };
    for (const auto& c : cases) {
        const double counted = CountedEntropy(ChosenClasses(c.Settings, c.Options), c.Settings.Length);
        EXPECT_NEAR(OptionsEntropy(c.Settings, c.Options), counted, 1e-12 * counted) << c.Settings.Length;
        TGeneratorOptions uniform = c.Options;
        uniform.EveryClass = false;
        std::size_t size = 0;
        for (const std::string& chars : ChosenClasses(c.Settings, c.Options))
            size += chars.size();
        EXPECT_DOUBLE_EQ(OptionsEntropy(c.Settings, uniform), c.Settings.Length * std::log2(double(size)));
    }
    // The default classes at the longest length: 75 characters once the look-alikes go.
    const TGeneratorSettings longest = AllClasses(50);
    EXPECT_NEAR(OptionsEntropy(longest, {true, false, "", 1}), 50 * std::log2(75.0), 1e-9);
    // Every class: 75^50 less the passwords missing one, counted in whole numbers by Python (a 5-digit
    // class is missed by 3 % of the uniform draws: the figure moves by 0.05 bits).
    EXPECT_NEAR(OptionsEntropy(longest, {true, true, "", 1}), 311.39437554827896, 1e-9);
}

TEST(GeneratorOptions, ImpossibleRequestsAreNamed)
{
    // One letter of each case, one digit, 96 specials: 4 characters hold all four classes too rarely.
    std::string manySpecials;
    for (int c = 0xA0; c <= 0xFF; ++c)
        manySpecials += static_cast<char>(c);
    const std::string allButOne = "ABCDEFGHIJKLMNOPQRSTUVWXYabcdefghijklmnopqrstuvwxy012345678";
    const struct
    {
        TGeneratorSettings Settings;
        TGeneratorOptions Options;
        const char* Problem;
    } cases[] = {
        {AllClasses(3), {false, true, "", 1}, "Кожен клас хоча б раз: довжина 3 менша за кількість класів (4)"},
        {{true, true, true, false, "", 7},
         {false, true, "0123456789", 1},
         "Кожен клас хоча б раз: у класі «цифри» не залишилося символів"},
        {{false, false, false, false, "", 7}, {false, false, "", 2}, "Не вибрані символи"},
        {{false, false, true, false, "", 7},
         {false, false, "0123456789", 1},
         "Не залишилося жодного символу для пароля"},
        {AllClasses(7), {false, false, "", 0}, "Кількість паролів має бути не менше 1"},
        {{true, true, true, true, manySpecials, 4},
         {false, true, allButOne, 1},
         "Кожен клас хоча б раз: такі паролі надто рідкісні серед усіх, збільште довжину або залиште більше символів"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OptionsProblem(c.Settings, c.Options).value_or("(none)"), c.Problem);
        EXPECT_EQ(OptionsEntropy(c.Settings, c.Options), 0);
    }
    // Without an every-class option an emptied class is simply not drawn from.
    EXPECT_EQ(OptionsProblem(AllClasses(7), {false, false, "0123456789", 1}), std::nullopt);
}

} // namespace
