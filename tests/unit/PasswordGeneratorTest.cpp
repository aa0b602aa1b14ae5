// The generator's exact output for fixed seeds, and the shape of its output over many draws.
#include "common/Cp1251.h"
#include "passwords/PasswordGenerator.h"
#include "common/Random.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <map>

namespace {

const std::string kDefault{kDefaultSpecialChars};

struct TCase
{
    std::uint32_t Seed;
    bool Lower, Upper, Digits, Special;
    std::string Chars;
    int Length;
    std::string Expected;
};

// Worked from the draw rules: Random(3) per position (redrawn while the class is not allowed),
// then the character, then Random(2) for the case when both cases are allowed.
const TCase kCases[] = {
    {0, true, true, true, true, kDefault, 7, "0!61Lb2"},
    {1, true, true, true, true, kDefault, 5, "82>3C"},
    {42, true, false, false, false, kDefault, 5, "zmava"},
    {42, false, true, false, false, kDefault, 5, "ZMAVA"},
    {42, false, false, true, false, kDefault, 5, "81868"},
    {42, false, false, false, true, kDefault, 5, "!%*$\\"},
    {7, true, true, false, false, kDefault, 10, "TMBxGDjiBp"},
    {2024, false, true, true, false, kDefault, 8, "H525389O"},
    {5, false, false, true, true, "ab", 6, "196ab4"},
    {99, true, true, true, true, kDefault, 50, "1+%_ki0q!Z.[/yYw/b%n;9d053)+k7/8C$-0Z842'Mk\\>'2HqM"},
    {3, false, false, false, true, "#", 7, "#######"},
    {3, true, true, true, true, kDefault, 0, ""},
    {3, true, true, true, true, kDefault, -5, ""},
};

TEST(GeneratePassword, GivesTheExactPasswordForASeed)
{
    for (const auto& c : kCases) {
        RandSeed = c.Seed;
        EXPECT_EQ(GeneratePassword(c.Lower, c.Upper, c.Digits, c.Special, c.Chars, static_cast<std::int8_t>(c.Length),
                                   SharedGeneratorDraw),
                  c.Expected)
            << "seed " << c.Seed;
    }
}

TEST(GeneratePassword, NoClassGivesTheMessageAndDrawsNothing)
{
    RandSeed = 77;
    EXPECT_EQ(GeneratePassword(false, false, false, false, kDefault, 7, SharedGeneratorDraw),
              Utf8ToCp1251("Не вибрані символи"));
    EXPECT_EQ(RandSeed, 77u);
}

// Every non-empty subset of the four classes: only allowed characters, and every allowed class occurs.
TEST(GeneratePassword, EverySubsetOfClassesDrawsOnlyAndAllOfItsClasses)
{
    const std::string special = "#№"; // a Windows-1251 byte above 0x7F is one character too
    const std::string specialBytes = Utf8ToCp1251(special);
    for (int mask = 1; mask < 16; ++mask) {
        const bool lower = mask & 1, upper = mask & 2, digits = mask & 4, spec = mask & 8;
        RandSeed = static_cast<std::uint32_t>(mask);
        std::string all;
        for (int i = 0; i < 40; ++i)
            all += GeneratePassword(lower, upper, digits, spec, specialBytes, 50, SharedGeneratorDraw);
        const auto count = [&](auto pred) { return std::count_if(all.begin(), all.end(), pred); };
        const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
        const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        const auto isSpecial = [&](char c) { return specialBytes.find(c) != std::string::npos; };
        EXPECT_EQ(count(isLower) > 0, lower) << mask;
        EXPECT_EQ(count(isUpper) > 0, upper) << mask;
        EXPECT_EQ(count(isDigit) > 0, digits) << mask;
        EXPECT_EQ(count(isSpecial) > 0, spec) << mask;
        EXPECT_EQ(count(isLower) + count(isUpper) + count(isDigit) + count(isSpecial),
                  static_cast<std::ptrdiff_t>(all.size()));
    }
}

TEST(GeneratePassword, ACharacterListedTwiceIsDrawnTwiceAsOften)
{
    RandSeed = 2;
    std::map<char, int> seen;
    for (int i = 0; i < 600; ++i)
        for (const char c : GeneratePassword(false, false, false, true, "aab", 50, SharedGeneratorDraw))
            ++seen[c];
    const double ratio = static_cast<double>(seen['a']) / seen['b'];
    EXPECT_NEAR(ratio, 2.0, 0.1) << seen['a'] << " / " << seen['b'];
}

TEST(GeneratePassword, EachAllowedGroupIsEquallyLikely)
{
    RandSeed = 9;
    int digits = 0, letters = 0, specials = 0;
    for (int i = 0; i < 600; ++i)
        for (const char c : GeneratePassword(true, true, true, true, kDefault, 50, SharedGeneratorDraw))
            (std::isdigit(static_cast<unsigned char>(c)) ? digits
             : std::isalpha(static_cast<unsigned char>(c)) ? letters
                                                            : specials)++;
    for (const int n : {digits, letters, specials})
        EXPECT_NEAR(n / 30000.0, 1.0 / 3, 0.02);
}

TEST(GeneratePassword, SystemDrawsGiveTheAskedLengthFromAllowedClasses)
{
    for (const int length : {5, 50}) {
        const std::string p = GeneratePassword(false, false, true, false, kDefault, static_cast<std::int8_t>(length), SystemDraw);
        EXPECT_EQ(p.size(), static_cast<std::size_t>(length));
        EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) << p;
    }
}

} // namespace
