// HashTypeList.cpp: the hashing window's labels in the window's order.
#include "hash/HashTypeList.h"

#include <algorithm>
#include <cctype>

namespace {

// "HAVAl224" has a lowercase l: the window shows it so.
constexpr std::array<THashListEntry, kHashTypeCount> kLabels = {{
    {"MD2", HASH_MD2},
    {"MD4", HASH_MD4},
    {"MD5", HASH_MD5},
    {"SHA1", HASH_SHA1},
    {"SHA256", HASH_SHA256},
    {"SHA384", HASH_SHA384},
    {"SHA512", HASH_SHA512},
    {"HAVAL128", HASH_HAVAL128},
    {"HAVAL160", HASH_HAVAL160},
    {"HAVAL192", HASH_HAVAL192},
    {"HAVAl224", HASH_HAVAL224},
    {"HAVAL256", HASH_HAVAL256},
    {"GOST", HASH_GOST},
    {"TIGER128", HASH_TIGER128},
    {"TIGER160", HASH_TIGER160},
    {"TIGER192", HASH_TIGER192},
    {"RIPE-MD128", HASH_RIPEMD128},
    {"RIPE-MD160", HASH_RIPEMD160},
    {"CRC32", HASH_CRC32},
    {"CRC32b", HASH_CRC32B},
    {"Adler32", HASH_ADLER32},
}};

// Evaluated at compile time. The array has exactly kHashTypeCount entries, so requiring each id
// from HASH_MD2 to HASH_MD2 + kHashTypeCount - 1 exactly once also rules out any entry outside
// that range.
static_assert(
    [] {
        for (std::uint32_t type = HASH_MD2; type < HASH_MD2 + kHashTypeCount; ++type)
            if (std::ranges::count(kLabels, type, &THashListEntry::HashType) != 1)
                return false;
        return true;
    }(),
    "every type listed once");

} // namespace

// The public copy of the compile-time table.
const std::array<THashListEntry, kHashTypeCount> kHashTypeList = kLabels;

bool SameLetters(std::string_view A, std::string_view B)
{
    // std::ranges::equal returns false when the lengths differ. Passing each char as unsigned char
    // keeps std::tolower's argument in range for bytes above 127.
    return std::ranges::equal(A, B,
                              [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

const THashListEntry* FindHashLabel(std::string_view Label)
{
    // A linear search returning the first match in window order. "haval224" finds the "HAVAl224"
    // entry, and "md5" finds "MD5".
    const auto it =
        std::ranges::find_if(kHashTypeList, [&](const THashListEntry& e) { return SameLetters(Label, e.Label); });
    // Points into the static table, so the pointer stays valid for the whole run.
    return it == kHashTypeList.end() ? nullptr : &*it;
}
