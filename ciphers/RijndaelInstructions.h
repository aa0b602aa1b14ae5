#pragma once
// Rijndael on the processor's AES instructions, for x86-64 processors that have them: AES-NI on XMM
// registers, and VAES on YMM registers two blocks at a time. The caller asks CpuHas first.
//
// Keys holds Rounds + 1 round keys of 16 bytes in the order the cipher applies them from the
// second on: the expansion's sets 0 to Nr for enciphering, the equivalent inverse cipher's sets for
// deciphering (applied Nr down to 0). A set of four columns with row 0 in each word's low byte lies
// in memory exactly as the instructions' 128-bit round key. Blocks holds Count blocks, each
// transformed on its own and in place. These files see nothing but raw bytes: they are compiled for
// instruction sets the rest of the program may not assume, so they instantiate no shared templates.
#include <cstddef>
#include <cstdint>

void AesNiEncipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count);
void AesNiDecipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count);
void VaesEncipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count);
void VaesDecipherBlocks(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks, std::size_t Count);
