#pragma once
// MD2, MD4 and MD5 message digests (RFC 1319, RFC 1320, RFC 1321). Digests are 32 lowercase
// hexadecimal characters.
#include "hash/MerkleDamgard.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct TMD2State
{
    std::uint8_t X[48]; // digest state, block being collected, work area
    std::uint8_t C[16]; // running checksum
    std::uint8_t Index; // bytes of the current block collected so far
    std::uint8_t L;     // last checksum byte written
};

void MD2Init(TMD2State& State);
void MD2Update(TMD2State& State, const std::uint8_t* Buffer, std::uint32_t Length);
void MD2Final(TMD2State& State, std::string& Digest);

// MD4 and MD5 share this state.
struct TMDState : TMerkleDamgard<64>
{
    std::uint32_t ABCD[4];
};

// One compression into ABCD of each of BlockCount 64-byte blocks that lie one after another at
// Blocks, in order; ABCD stays in registers from one block to the next.
using TMDTransform = void (*)(std::uint32_t* ABCD, const std::uint8_t* Blocks, std::size_t BlockCount);
void MD4Transform(std::uint32_t* ABCD, const std::uint8_t* Blocks, std::size_t BlockCount);
void MD5Transform(std::uint32_t* ABCD, const std::uint8_t* Blocks, std::size_t BlockCount);

void MDInit(TMDState& State);
void MDUpdate(TMDState& State, const std::uint8_t* Buffer, std::uint32_t Length, TMDTransform Transform);
void MDFinal(TMDState& State, TMDTransform Transform, std::string& Digest);
