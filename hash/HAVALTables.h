#pragma once
// HAVAL's constants from the hexadecimal fraction of pi, generated into HAVALTables.cpp.
#include <array>
#include <cstdint>

extern const std::array<std::uint32_t, 8> kHavalInitialFingerprint;
// Step i of pass p (2 to 5) adds kHavalRoundConstants[32 * (p - 2) + i].
extern const std::array<std::uint32_t, 128> kHavalRoundConstants;
