#pragma once
// SHA-1, SHA-256, SHA-384 and SHA-512 (FIPS 180-2). SHA-1 and SHA-256 share one state block and
// one update and final, chosen by a selector; SHA-384 and SHA-512 share another pair. The digest
// is written as lowercase hexadecimal text.
#include "hash/MerkleDamgard.h"

#include <array>
#include <cstdint>
#include <string>

// SHA-1 (which uses H[0] to H[4]) and SHA-256.
struct TSHAState : TMerkleDamgard<64>
{
    std::array<std::uint32_t, 8> H;
};

// SHA-384 and SHA-512. The message length is counted in 64 bits, so the upper half of the
// 128-bit length field is always zero.
struct TSHA512State : TMerkleDamgard<128>
{
    std::array<std::uint64_t, 8> H;
};

void SHA1Init(TSHAState& State);
void SHA256Init(TSHAState& State);
void SHA384Init(TSHA512State& State);
void SHA512Init(TSHA512State& State);

// Selector 256 gives SHA-256, any other value SHA-1. Any split of the message into calls gives the
// same digest. Buffer may be null when Count is 0.
void SHAUpdate(TSHAState& State, const std::uint8_t* Buffer, std::uint16_t Selector, std::uint64_t Count);
// Digest: 40 characters for SHA-1, 64 for SHA-256.
void SHAFinal(TSHAState& State, std::uint16_t Selector, std::string& Digest);

void SHA512Update(TSHA512State& State, const std::uint8_t* Buffer, std::uint64_t Count);
// Selector 384 gives SHA-384 (96 characters), any other value SHA-512 (128 characters).
void SHA512Final(TSHA512State& State, std::uint16_t Selector, std::string& Digest);
