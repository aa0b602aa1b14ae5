#pragma once
// Word helpers shared by every algorithm of the hash library.
#include "common/ByteOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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

// Feeds Length bytes through the collecting buffer Block of N bytes, Index of them waiting: tops up
// a block begun by an earlier call, hands whole blocks straight from Data to CompressBlocks(first,
// count), and keeps the rest. The digest is the one that collecting every byte in Block would give.
template <std::size_t N, class TIndex, class TCompressBlocks>
void FeedBlocks(std::array<std::uint8_t, N>& Block, TIndex& Index, const std::uint8_t* Data, std::uint64_t Length,
                TCompressBlocks&& CompressBlocks)
{
    if (Length == 0) // Data may then be null, which memcpy must not see
        return;
    if (Index > 0) {
        const std::uint64_t taken = std::min<std::uint64_t>(Length, N - Index);
        std::memcpy(Block.data() + Index, Data, taken);
        Index += static_cast<TIndex>(taken);
        Data += taken;
        Length -= taken;
        if (Index < N)
            return;
        CompressBlocks(Block.data(), std::uint64_t{1});
        Index = 0;
    }
    if (const std::uint64_t blocks = Length / N; blocks > 0) {
        CompressBlocks(Data, blocks);
        Data += blocks * N;
        Length -= blocks * N;
    }
    std::memcpy(Block.data(), Data, Length);
    Index = static_cast<TIndex>(Length);
}
