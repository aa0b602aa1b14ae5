// The generator's exact output for fixed seeds, and the shape of its output over many draws.
#include "passwords/PasswordGenerator.h"

#include "common/Cp1251.h"
#include "common/Random.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <vector>

namespace {

// The default special characters as a std::string, so they can be passed where a list is expected
// and compared with a record's Special value.
const std::string kDefault{kDefaultSpecialChars};

// One record of tests/data/password.vec, with its line for failure messages.
struct TPasswordVector
{
    // Each record starts at its Seed line, and its Password line ends it; the fields in between
    // fill this struct.
    std::uint32_t Seed = 0;
    bool Lower = false, Upper = false, Digits = false, Special = false;
    int Length = 0;
    std::string Chars, Expected;
    int Line = 0;
};

// The records of the vector file, which tests/data/password_reference.py computes from the draw rules.
std::vector<TPasswordVector> ReadPasswordVectors()
{
    std::ifstream in(VX_PASSWORD_VECTORS);
    std::vector<TPasswordVector> vectors;
    TPasswordVector current;
    std::string line;
    // Line numbers count from 1 and include skipped lines, so Line points at the record's Seed
    // line in the file itself.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto eq = line.find(" = ");
        // Blank lines, '#' comments and any line without " = " are skipped; the value is
        // everything after that separator, spaces included.
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        const std::string name = line.substr(0, eq), value = line.substr(eq + 3);
        // A Seed line resets every field, so a field given before its record's Seed line is lost.
        if (name == "Seed") {
            current = {};
            current.Seed = static_cast<std::uint32_t>(std::stoul(value));
            current.Line = number;
        } else if (name == "Classes") {
            std::istringstream classes(value);
            // Any word other than lower, upper or digits turns on Special.
            for (std::string c; classes >> c;)
                (c == "lower"    ? current.Lower
                 : c == "upper"  ? current.Upper
                 : c == "digits" ? current.Digits
                                 : current.Special) = true;
        } else if (name == "Length") {
            current.Length = std::stoi(value);
        } else if (name == "Special") {
            current.Chars = value == "default" ? kDefault : value;
        } else if (name == "Password") {
            current.Expected = value;
            vectors.push_back(current);
        }
    }
    return vectors;
}

TEST(GeneratePassword, GivesTheExactPasswordForASeed)
{
    const std::vector<TPasswordVector> vectors = ReadPasswordVectors();
    // A file that cannot be opened reads as no records, so this check also catches a missing or
    // misplaced vector file.
    ASSERT_GE(vectors.size(), 10u) << VX_PASSWORD_VECTORS;
    for (const auto& v : vectors) {
        // The seed is set again for each record, so a record's expected password never depends on
        // the records before it.
        RandSeed = v.Seed;
        EXPECT_EQ(GeneratePassword(v.Lower, v.Upper, v.Digits, v.Special, v.Chars, static_cast<std::int8_t>(v.Length),
                                   SharedGeneratorDraw),
                  v.Expected)
            << "password.vec line " << v.Line;
    }
}

TEST(GeneratePassword, NoClassGivesTheMessageAndDrawsNothing)
{
    RandSeed = 77;
    EXPECT_EQ(GeneratePassword(false, false, false, false, kDefault, 7, SharedGeneratorDraw),
              Utf8ToCp1251("Не вибрані символи"));
    // The seed left at 77 is how the test sees that nothing was drawn.
    EXPECT_EQ(RandSeed, 77u);
}

// Every non-empty subset of the four classes: only allowed characters, and every allowed class occurs.
TEST(GeneratePassword, EverySubsetOfClassesDrawsOnlyAndAllOfItsClasses)
{
    const std::string special = "#№"; // a Windows-1251 byte above 0x7F is one character too
    const std::string specialBytes = Utf8ToCp1251(special);
    // Bits 0 to 3 pick lower, upper, digits and special; for example, mask 6 allows upper case and
    // digits only.
    for (int mask = 1; mask < 16; ++mask) {
        const bool lower = mask & 1, upper = mask & 2, digits = mask & 4, withSpecial = mask & 8;
        RandSeed = static_cast<std::uint32_t>(mask);
        std::string all;
        // 40 passwords of 50 characters give 2000 characters per subset, enough that an allowed
        // class missing from all of them would fail the test.
        for (int i = 0; i < 40; ++i)
            all += GeneratePassword(lower, upper, digits, withSpecial, specialBytes, 50, SharedGeneratorDraw);
        const auto count = [&](auto pred) { return std::count_if(all.begin(), all.end(), pred); };
        const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
        const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        const auto isSpecial = [&](char c) { return specialBytes.find(c) != std::string::npos; };
        EXPECT_EQ(count(isLower) > 0, lower) << mask;
        EXPECT_EQ(count(isUpper) > 0, upper) << mask;
        EXPECT_EQ(count(isDigit) > 0, digits) << mask;
        EXPECT_EQ(count(isSpecial) > 0, withSpecial) << mask;
        // The four classes share no character, so a sum equal to the length means no character
        // came from outside them.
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
    // With "aab" an even draw over the listed bytes gives 'a' about 20000 times and 'b' about
    // 10000 times in 30000, a ratio near 2.
    const double ratio = static_cast<double>(seen['a']) / seen['b'];
    EXPECT_NEAR(ratio, 2.0, 0.1) << seen['a'] << " / " << seen['b'];
}

TEST(GeneratePassword, EachAllowedGroupIsEquallyLikely)
{
    RandSeed = 9;
    int digits = 0, letters = 0, specials = 0;
    // Lower and upper case are counted together as letters, so the test expects three groups, each
    // near a third of the 600 × 50 = 30000 characters.
    for (int i = 0; i < 600; ++i)
        for (const char c : GeneratePassword(true, true, true, true, kDefault, 50, SharedGeneratorDraw))
            (std::isdigit(static_cast<unsigned char>(c))   ? digits
             : std::isalpha(static_cast<unsigned char>(c)) ? letters
                                                           : specials)++;
    for (const int n : {digits, letters, specials})
        EXPECT_NEAR(n / 30000.0, 1.0 / 3, 0.02);
}

TEST(GeneratePassword, SystemDrawsGiveTheAskedLengthFromAllowedClasses)
{
    // System draws cannot be repeated, so only the length and the allowed class are checked, at a
    // short length and a long one.
    for (const int length : {5, 50}) {
        const std::string p =
            GeneratePassword(false, false, true, false, kDefault, static_cast<std::int8_t>(length), SystemDraw);
        EXPECT_EQ(p.size(), static_cast<std::size_t>(length));
        EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) << p;
    }
}

} // namespace
