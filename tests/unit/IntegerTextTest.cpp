// The integer conversion of key texts: both notations, their ranges, and the exact refusal text.
#include "common/IntegerText.h"

#include "common/Exception.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct TIntegerCase
{
    const char* Name;
    const char* Text;
    std::optional<std::int32_t> Value; // nothing: the text is refused
};

// clang-format off
constexpr TIntegerCase kCases[] = {
    {"Zero",               "0",            0},
    {"Digit",              "7",            7},
    {"Plus",               "+7",           7},
    {"MinusOne",           "-1",           -1},
    {"MinusZero",          "-0",           0},
    {"LeadingZeros",       "007",          7},
    {"LeadingSpaces",      "  12",         12},
    {"Multiple256",        "256",          256},
    {"MostDecimal",        "2147483647",   2147483647},
    {"LeastDecimal",       "-2147483648",  INT32_MIN},
    {"DollarHex",          "$FF",          255},
    {"LowerXHex",          "xff",          255},
    {"UpperXHex",          "XfF",          255},
    {"ZeroLowerXHex",      "0x1f",         31},
    {"ZeroUpperXHex",      "0XfF",         255},
    {"SpacesBeforeHex",    " $10",         16},
    {"HexAllOnes",         "$FFFFFFFF",    -1},
    {"HexHighBit",         "0x80000000",   INT32_MIN},
    {"HexEightDigits",     "$00000001",    1},
    {"HexNineDigits",      "$000000001",   std::nullopt},
    {"Empty",              "",             std::nullopt},
    {"OnlySpaces",         "   ",          std::nullopt},
    {"TrailingSpace",      "12 ",          std::nullopt},
    {"InnerSpace",         "1 2",          std::nullopt},
    {"LeadingTab",         "\t12",         std::nullopt},
    {"SpaceAfterSign",     "- 1",          std::nullopt},
    {"LoneSign",           "-",            std::nullopt},
    {"TwoSigns",           "+-1",          std::nullopt},
    {"DecimalTooBig",      "2147483648",   std::nullopt},
    {"DecimalTooSmall",    "-2147483649",  std::nullopt},
    {"FarTooBig",          "99999999999999999999999", std::nullopt},
    {"BarePrefix0x",       "0x",           std::nullopt},
    {"BareDollar",         "$",            std::nullopt},
    {"NineHexDigits",      "$123456789",   std::nullopt},
    {"SignedHex",          "-$FF",         std::nullopt},
    {"HexDigitInDecimal",  "1F",           std::nullopt},
    {"NotAHexDigit",       "$FG",          std::nullopt},
    {"DoublePrefix",       "0x$1",         std::nullopt},
    {"Word",               "seven",        std::nullopt},
    {"NotAscii",           "сім",          std::nullopt},
};
// clang-format on

class StrToIntTest : public ::testing::TestWithParam<TIntegerCase>
{};

TEST_P(StrToIntTest, ConvertsOrRefusesQuotingTheText)
{
    const TIntegerCase& c = GetParam();
    if (c.Value) {
        EXPECT_EQ(StrToInt(c.Text), *c.Value);
        return;
    }
    try {
        const std::int32_t value = StrToInt(c.Text);
        ADD_FAILURE() << "accepted as " << value;
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + std::string(c.Text) + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(All, StrToIntTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
