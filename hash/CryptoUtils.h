#pragma once
// Word helpers shared by every algorithm of the hash library.
#include <bit>
#include <cstdint>
#include <string>

// Exactly Digits lowercase hexadecimal characters of the low 4 * Digits bits of Value, most
// significant first.
std::string IntToHexStr(int Digits, std::uint64_t Value);
// Appends the same characters to Out, for finals that write word after word.
void AppendHex(std::string& Out, int Digits, std::uint64_t Value);

constexpr std::uint32_t RotL32(std::uint32_t x, int n)
{
    return std::rotl(x, n);
}
constexpr std::uint32_t RotR32(std::uint32_t x, int n)
{
    return std::rotr(x, n);
}
constexpr std::uint64_t RotR64(std::uint64_t x, int n)
{
    return std::rotr(x, n);
}
constexpr std::uint32_t Swap32(std::uint32_t x)
{
    return __builtin_bswap32(x);
}
constexpr std::uint64_t Swap64(std::uint64_t x)
{
    return __builtin_bswap64(x);
}
