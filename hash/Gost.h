#pragma once
// GOST R 34.11-94 with the test parameter set of S-boxes and a zero starting hash value.
#include <array>
#include <cstdint>
#include <string>

// A 256-bit value as eight 32-bit words, least significant word first; a 32-byte block is read
// into it word by word, each word least significant byte first.
using TGostWords = std::array<std::uint32_t, 8>;

struct TGostState
{
    TGostWords Sum;  // the control sum of the message blocks, modulo 2^256
    TGostWords Hash; // the chaining value
    TGostWords Len;  // the message length in bits, modulo 2^256
    std::array<std::uint8_t, 32> Buffer;
    std::uint32_t Index; // bytes in Buffer, 0 to 32; 32 is a full block not yet folded in
};

void GostInit(TGostState& State);
// Length 0 only folds in a full block left waiting by the previous call; Buffer may then be null.
void GostUpdate(TGostState& State, const std::uint8_t* Buffer, std::uint32_t Length);
// 64 lowercase hexadecimal characters: Hash word 0 first, each word least significant byte first.
void GostFinal(TGostState& State, std::string& Digest);

// Folds one 32-byte block into the state; Bits is 256 for a full block, 8 * n for a last block of
// n message bytes padded with zeros.
void GostProcessBlock(TGostState& State, const std::uint8_t* Block, std::uint32_t Bits);
// The step function: the new chaining value from H and the block M.
TGostWords GostStep(const TGostWords& H, const TGostWords& M);
// One GOST 28147-89 encryption in simple substitution mode. Block holds N1 in its low 32 bits and
// N2 in its high 32 bits, and so does the result.
std::uint64_t GostEncrypt(const TGostWords& Key, std::uint64_t Block);
