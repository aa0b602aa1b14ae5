#pragma once
// Tiger (Anderson and Biham, 1996; the first version, padding with 0x01) with a chosen number of
// passes. TIGER128, TIGER160 and TIGER192 run the same computation and print 128, 160 or 192 bits.
#include "hash/MerkleDamgard.h"

#include <array>
#include <cstdint>
#include <string>

struct TTigerState : TMerkleDamgard<64>
{
    std::array<std::uint64_t, 3> ABC; // the chaining words a, b, c
};

void TigerInit(TTigerState& State);
// Passes below 1 count as 1; the third and every later pass multiply by 9. Any split of the
// message into calls gives the same digest. Buffer may be null when Length is 0.
void TigerUpdate(TTigerState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::int32_t Passes);
// Digest: Bits / 4 lowercase hexadecimal characters (Bits 128, 160 or 192; larger values print 192
// bits): a, b and c, each word most significant digit first, cut after Bits bits.
void TigerFinal(TTigerState& State, std::uint16_t Bits, std::int32_t Passes, std::string& Digest);

// One compression of a 64-byte block of eight little-endian words into ABC.
void TigerCompress(const std::uint8_t* Block, std::array<std::uint64_t, 3>& ABC, std::int32_t Passes);
