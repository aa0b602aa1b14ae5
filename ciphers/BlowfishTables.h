#pragma once
// Blowfish's key-independent starting state, which every key schedule copies before it runs.
#include <cstdint>

struct TBlowfishInitialTables
{
    std::uint32_t P[18];
    std::uint32_t S[4][256];
};

extern const TBlowfishInitialTables kBlowfishInitialTables;
