#pragma once
// Adler-32 (RFC 1950). The state holds the sum s2 in its upper and s1 in its lower 16 bits.
#include <cstdint>
#include <string>

void Adler32Init(std::uint32_t& State);
void Adler32Update(std::uint32_t& State, const std::uint8_t* Buffer, std::uint32_t Length);
// Eight hex digits, most significant first, as RFC 1950 writes the value.
void Adler32Final(std::uint32_t& State, std::string& Digest);
