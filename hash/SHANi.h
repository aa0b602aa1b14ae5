#pragma once
// SHA-1 and SHA-256 compressions on the processor's SHA instructions, for SHACompress.cpp. Each runs
// over BlockCount whole 64-byte blocks at Blocks and returns true, or returns false at once, having
// done nothing, when the processor lacks the instructions or the portable code is forced.
#include <array>
#include <cstddef>
#include <cstdint>

[[nodiscard]] bool SHA1CompressNi(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks, std::size_t BlockCount);
[[nodiscard]] bool SHA256CompressNi(std::array<std::uint32_t, 8>& H, const std::uint8_t* Blocks,
                                    std::size_t BlockCount);
