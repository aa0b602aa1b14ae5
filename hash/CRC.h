#pragma once
// Two CRC-32 checksums of the polynomial 0x04C11DB7: CRC32 shifts the register MSB-first
// (CRC-32/BZIP2), CRC32b works reflected (the CRC-32 of zlib and IEEE 802.3). The state is the
// bare 32-bit register; both share init and final.
#include <cstdint>
#include <string>

void CRC32Init(std::uint32_t& State);
void CRC32Update(std::uint32_t& State, const std::uint8_t* Buffer, std::uint32_t Length);
void CRC32bUpdate(std::uint32_t& State, const std::uint8_t* Buffer, std::uint32_t Length);
// Eight hex digits of the finished CRC, least significant byte first.
void CRC32Final(std::uint32_t& State, std::string& Digest);
