#pragma once
// The SHA compression functions, for SHA.cpp. Each one runs over BlockCount whole blocks that lie
// one after another at Blocks (64 bytes each for SHA-1 and SHA-256, 128 for SHA-512), in order.
#include <array>
#include <cstddef>
#include <cstdint>

void SHA1Compress(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount);
void SHA256Compress(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount);
void SHA512Compress(std::array<std::uint64_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount);
