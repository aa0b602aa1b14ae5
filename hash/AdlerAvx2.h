#pragma once
// Adler-32 sums on AVX2 registers, for Adler.cpp. Adds the longest run of whole 32-byte blocks at the
// start of Buffer to the sums S1 and S2 (each below 65521, before and after) and returns the number of
// bytes added: 0, leaving the sums alone, when Length is too short to gain or the processor lacks AVX2
// (or the portable code is forced).
#include <cstddef>
#include <cstdint>

std::size_t Adler32SumsAvx2(std::uint32_t& S1, std::uint32_t& S2, const std::uint8_t* Buffer, std::size_t Length);
