#pragma once
// The hashing window's list of types: its labels in its order, each with the type it stands for.
// The window and `vexilock-cli hash` both read it; the order is the window's own, not the ids'.
#include <array>
#include <cstdint>

struct THashListEntry
{
    const char* Label;
    std::uint32_t HashType;
};

extern const std::array<THashListEntry, 21> kHashTypeList;
