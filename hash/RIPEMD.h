#pragma once
// RIPEMD-128 and RIPEMD-160 (ISO/IEC 10118-3), sharing one state block, update and final.
#include "hash/MerkleDamgard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct TRIPEMDState : TMerkleDamgard<64>
{
    std::array<std::uint32_t, 5> MDbuf; // RIPEMD-128 uses the first four words
};

void RMD128Init(TRIPEMDState& State);
void RMD160Init(TRIPEMDState& State);
// Selector 160 selects RIPEMD-160, any other value RIPEMD-128; Update and Final take the same one.
void RMDUpdate(TRIPEMDState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::uint16_t Selector);
// 32 (RIPEMD-128) or 40 (RIPEMD-160) lowercase hexadecimal characters, bytes in the standard's order.
void RMDFinal(TRIPEMDState& State, std::uint16_t Selector, std::string& Digest);

// BlockCount 64-byte blocks of 16 little-endian message words, lying one after another at Blocks,
// into the chaining words, in order.
void RMD128Compress(std::array<std::uint32_t, 5>& MDbuf, const std::uint8_t* Blocks, std::size_t BlockCount);
void RMD160Compress(std::array<std::uint32_t, 5>& MDbuf, const std::uint8_t* Blocks, std::size_t BlockCount);
