// Cp1251.cpp: conversions between UTF-8 and Windows-1251 over a table of its upper half.
#include "common/Cp1251.h"

#include "common/Exception.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace {

// The upper half of Windows-1251 as Microsoft's table gives it (glibc's iconv agrees, and the unit
// tests hold the two together). Built into the program rather than asked of iconv at run time: that
// loads two converter modules at every start and fails where they are not installed. The one
// unassigned byte, 0x98, stays the C1 control of the same number, so that every byte round-trips.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

struct TCodePage
{
    std::array<char32_t, 256> ToUnicode{};
    std::array<std::pair<char32_t, unsigned char>, 128> FromUnicode{}; // upper half, sorted by character
};

constexpr TCodePage MakeCodePage()
{
    TCodePage t;
    for (unsigned b = 0; b < 256; ++b)
        t.ToUnicode[b] = b < 0x80 ? char32_t(b) : kUpperHalf[b - 0x80];
    for (unsigned b = 0x80; b < 256; ++b)
        t.FromUnicode[b - 0x80] = {t.ToUnicode[b], static_cast<unsigned char>(b)};
    std::sort(t.FromUnicode.begin(), t.FromUnicode.end());
    return t;
}

constexpr TCodePage kCodePage = MakeCodePage();

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFFFFFF on malformed input.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    constexpr char32_t kBad = 0xFFFFFFFF;
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8 || i + extra > s.size())
        return kBad;
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i++]);
        if ((next & 0xC0) != 0x80)
            return kBad;
        cp = (cp << 6) | (next & 0x3F);
    }
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kBad;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else { // beyond the Basic Multilingual Plane: an emoji quoted in a message
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The output has the room of the whole input from the start, so no shorter copy is left behind.
template <class TBytes>
TBytes ToCp1251(std::string_view Utf8)
{
    const auto& fromUnicode = kCodePage.FromUnicode;
    TBytes out;
    out.reserve(Utf8.size());
    for (std::size_t i = 0; i < Utf8.size();) {
        const char32_t cp = NextCodePoint(Utf8, i);
        if (cp == 0xFFFFFFFF)
            throw EConvertError("The text is not valid UTF-8");
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto hit =
            std::lower_bound(fromUnicode.begin(), fromUnicode.end(), std::pair{cp, static_cast<unsigned char>(0)});
        if (hit == fromUnicode.end() || hit->first != cp) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            std::string shown;
            AppendUtf8(shown, cp);
            throw EConvertError("The character '" + shown + "' (" + code + ") has no Windows-1251 code");
        }
        out += static_cast<char>(hit->second);
    }
    return out;
}

} // namespace

bool IsUtf8(std::string_view Text)
{
    for (std::size_t i = 0; i < Text.size();)
        if (NextCodePoint(Text, i) == 0xFFFFFFFF)
            return false;
    return true;
}

std::string Utf8ToCp1251(std::string_view Utf8)
{
    return ToCp1251<std::string>(Utf8);
}

TSecretBytes SecretUtf8ToCp1251(std::string_view Utf8)
{
    return ToCp1251<TSecretBytes>(Utf8);
}

std::string Cp1251ToUtf8(std::string_view Bytes)
{
    const auto& toUnicode = kCodePage.ToUnicode;
    std::string out;
    out.reserve(Bytes.size() * 2);
    for (const char c : Bytes)
        AppendUtf8(out, toUnicode[static_cast<unsigned char>(c)]);
    return out;
}
