#pragma once
// The hashing window's list of types: its labels in its order, each with the type it stands for.
// The window and `vexilock-cli hash` both read it; the order is the window's own, not the ids'.
#include "hash/CryptoAPI.h"

#include <array>
#include <cstdint>
#include <string_view>

struct THashListEntry
{
    const char* Label;
    std::uint32_t HashType;
};

// Every type once.
extern const std::array<THashListEntry, kHashTypeCount> kHashTypeList;

// Labels, and the names other tools give the types, are matched without regard to (ASCII) letter case.
[[nodiscard]] bool SameLetters(std::string_view A, std::string_view B);
// The entry whose label is Label in any letter case; null when there is none.
[[nodiscard]] const THashListEntry* FindHashLabel(std::string_view Label);
