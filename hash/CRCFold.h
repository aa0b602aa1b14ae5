#pragma once
// CRC-32 of the polynomial 0x04C11DB7 by carry-less multiplication, for CRC.cpp: long runs of input
// folded 16 bytes at a time. Each function folds the longest run of whole 16-byte blocks at the start
// of Buffer, with the register Register before them, into one 16-byte block Rest in message byte
// order, such that the table-driven update of the same bit order, started from a register of 0 and
// fed Rest, gives the register that Register and the folded bytes give. It returns the number of
// bytes folded: 0, leaving Rest alone, when Length is too short to gain or the processor lacks
// carry-less multiplication (or the portable code is forced).
#include <cstddef>
#include <cstdint>

// CRC32: the register shifts towards its top bit.
std::size_t CRC32FoldMsbFirst(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length,
                              std::uint8_t (&Rest)[16]);
// CRC32b: the reflected register.
std::size_t CRC32FoldReflected(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length,
                               std::uint8_t (&Rest)[16]);
