// Windows-1251 conversion: exact bytes both ways, and refusal instead of replacement.
#include "common/Cp1251.h"

#include "common/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

struct TKnown
{
    const char* Utf8;
    const char* Bytes;
};

const TKnown kKnown[] = {
    {"abc", "abc"}, {"№", "\xB9"}, {"Привіт", "\xCF\xF0\xE8\xE2\xB3\xF2"}, {"Їжак ґ є", "\xAF\xE6\xE0\xEA \xB4 \xBA"},
    {"€", "\x88"},  {"", ""},
};

TEST(Cp1251, KnownCharactersMapToTheirBytes)
{
    for (const auto& k : kKnown) {
        EXPECT_EQ(Utf8ToCp1251(k.Utf8), k.Bytes) << k.Utf8;
        EXPECT_EQ(Cp1251ToUtf8(k.Bytes), k.Utf8) << k.Utf8;
    }
}

TEST(Cp1251, RefusesCharactersWithoutAByte)
{
    for (const char* text : {"中", "ał", "😀", "é"})
        EXPECT_THROW(Utf8ToCp1251(text), EConvertError) << text;
    try {
        Utf8ToCp1251("x中");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "The character '中' (U+4E2D) has no Windows-1251 code");
    }
}

TEST(Cp1251, RefusesMalformedUtf8)
{
    for (const char* text : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "a\x80"})
        EXPECT_THROW(Utf8ToCp1251(text), EConvertError);
}

} // namespace
