// Windows-1251 conversion: exact bytes both ways, and refusal instead of replacement.
#include "common/Cp1251.h"

#include "common/Exception.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The table built into the program against glibc's converter, byte by byte; the one byte iconv leaves
// unassigned (0x98) is the C1 control of the same number.
TEST(Cp1251, EveryByteIsTheCharacterIconvGivesIt)
{
    const iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "glibc's CP1251 converter is missing";
    for (int b = 0; b < 256; ++b) {
        char in[1] = {static_cast<char>(b)}, out[8] = {};
        char *inPtr = in, *outPtr = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool assigned = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
        const std::string expected = assigned ? std::string(out, outPtr) : std::string("\xC2\x98");
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(b))), expected) << "byte " << b;
    }
    iconv_close(cd);
}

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

// The message quotes the character as it was typed, in two, three or four UTF-8 bytes.
TEST(Cp1251, RefusesCharactersWithoutAByte)
{
    const struct
    {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"x中", "The character '中' (U+4E2D) has no Windows-1251 code"},
        {"ał", "The character 'ł' (U+0142) has no Windows-1251 code"},
        {"é", "The character 'é' (U+00E9) has no Windows-1251 code"},
        {"ключ😀", "The character '😀' (U+1F600) has no Windows-1251 code"},
        {"􏿿", "The character '􏿿' (U+10FFFF) has no Windows-1251 code"},
    };
    for (const auto& c : cases) {
        try {
            Utf8ToCp1251(c.Text);
            ADD_FAILURE() << c.Text << " was converted";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_THROW(SecretUtf8ToCp1251(c.Text), EConvertError) << c.Text;
    }
}

TEST(Cp1251, RefusesMalformedUtf8)
{
    for (const char* text : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "a\x80"})
        EXPECT_THROW(Utf8ToCp1251(text), EConvertError);
}

} // namespace
