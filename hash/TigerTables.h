#pragma once
// The Tiger S-boxes t1 to t4 as kTigerSBoxes[0] to [3], 256 words each; held in TigerTables.cpp.
#include <cstdint>

extern const std::uint64_t kTigerSBoxes[4][256];
