// Cp1251.cpp: tables for the upper half of Windows-1251, read once from glibc's iconv.
#include "common/Cp1251.h"

#include "common/Exception.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iconv.h>
#include <utility>

namespace {

struct TCodePage
{
    std::array<char32_t, 256> ToUnicode{};
    std::array<std::pair<char32_t, unsigned char>, 128> FromUnicode{}; // upper half, sorted by character
};

char32_t DecodeWithIconv(iconv_t cd, unsigned char byte)
{
    char in[1] = {static_cast<char>(byte)};
    char32_t out = 0;
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(&out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return byte; // unassigned in the code page: keep it as the C1 control of the same number
    return out;
}

const TCodePage& CodePage()
{
    static const TCodePage table = [] {
        TCodePage t;
        iconv_t cd = iconv_open("UTF-32LE", "CP1251");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw Exception("The Windows-1251 converter is not available");
        for (unsigned b = 0; b < 256; ++b)
            t.ToUnicode[b] = b < 0x80 ? char32_t(b) : DecodeWithIconv(cd, static_cast<unsigned char>(b));
        iconv_close(cd);
        for (unsigned b = 0x80; b < 256; ++b)
            t.FromUnicode[b - 0x80] = {t.ToUnicode[b], static_cast<unsigned char>(b)};
        std::sort(t.FromUnicode.begin(), t.FromUnicode.end());
        return t;
    }();
    return table;
}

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
    const auto& fromUnicode = CodePage().FromUnicode;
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
    const auto& toUnicode = CodePage().ToUnicode;
    std::string out;
    out.reserve(Bytes.size() * 2);
    for (const char c : Bytes)
        AppendUtf8(out, toUnicode[static_cast<unsigned char>(c)]);
    return out;
}
