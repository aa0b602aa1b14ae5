#pragma once
// HAVAL (Zheng, Pieprzyk and Seberry, 1992) with 3, 4 or 5 passes and outputs of 128, 160, 192, 224
// or 256 bits. The first padding byte is 0x80, not the published 0x01, so the digests are this
// library's own.
#include <array>
#include <cstdint>
#include <string>

struct THavalState
{
    std::array<std::uint32_t, 2> Count;       // message bits fed so far, low word first
    std::array<std::uint32_t, 8> Fingerprint; // the chaining state
    std::array<std::uint8_t, 128> Buffer;     // the block being collected; its fill is (Count[0] >> 3) % 128
};

void HavalInit(THavalState& State);
// Passes below 3 count as 3 and above 5 as 5, here and in HavalFinal; a message takes the same value
// in every call. Any split of the message into calls gives the same digest. Buffer may be null when
// Length is 0.
void HavalUpdate(THavalState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::uint32_t Passes);
// Bits is 128, 160, 192, 224 or 256; Digest receives Bits / 4 lowercase hexadecimal characters.
// Leaves the whole state block zero.
void HavalFinal(THavalState& State, std::uint32_t Passes, std::uint32_t Bits, std::string& Digest);

// One compression of Buffer into Fingerprint.
void HavalCompress(THavalState& State, std::uint32_t Passes);
// Folds the eight fingerprint words into the first Bits / 32 of them; 256 leaves them as they are.
void HavalTailor(THavalState& State, std::uint32_t Bits);
