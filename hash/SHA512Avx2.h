#pragma once
// The SHA-512 compression with its message schedule on AVX2 registers, for SHACompress.cpp. Runs over
// BlockCount whole 128-byte blocks at Blocks and returns true, or returns false at once, having done
// nothing, when the processor lacks AVX2 or the portable code is forced.
#include <array>
#include <cstddef>
#include <cstdint>

[[nodiscard]] bool SHA512CompressAvx2(std::array<std::uint64_t, 8>& H, const std::uint8_t* Blocks,
                                      std::size_t BlockCount);
