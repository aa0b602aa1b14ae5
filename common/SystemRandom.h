#pragma once
// Draws from the operating system's cryptographic random source.
#include <cstddef>
#include <cstdint>

// Fills Buffer with Length random bytes; throws Exception if the source fails.
void SystemRandomBytes(void* Buffer, std::size_t Length);

// A uniform number in 0..n-1 without modulo bias; n must be at least 1.
std::uint32_t SystemRandomBelow(std::uint32_t n);
