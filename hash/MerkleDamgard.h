#pragma once
// What MD4, MD5, RIPEMD, SHA-1, SHA-2 and Tiger share around their compression functions: the message
// collected into blocks, whole blocks compressed straight from the caller's buffer, and the last
// block padded with a marker byte, zeros and the message length in bits (Merkle-Damgard
// strengthening). Each algorithm plugs in its compression of whole blocks, Compress(first, count).
#include "common/ByteOrder.h"
#include "hash/CryptoUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The part of an algorithm's state that collects the message; the algorithm's state derives from it.
template <std::size_t BlockBytes>
struct TMerkleDamgard
{
    std::uint64_t LengthBits; // message bits compressed so far; the final step adds the waiting ones
    std::uint32_t Index;      // bytes waiting in Block, 0 to BlockBytes - 1
    std::array<std::uint8_t, BlockBytes> Block;
};

// How an algorithm ends its message: the byte after it, then zeros, then the bit count in a field
// of LengthBytes at the block's end, in LengthOrder. The count is kept in 64 bits, so a 16-byte
// field's upper half stays zero.
struct TMDPadding
{
    std::uint8_t Marker;
    std::endian LengthOrder;
    std::size_t LengthBytes;
};

inline constexpr TMDPadding kLittleEndianPadding{0x80, std::endian::little, 8}; // MD4, MD5, RIPEMD
inline constexpr TMDPadding kBigEndianPadding{0x80, std::endian::big, 8};       // SHA-1, SHA-256
inline constexpr TMDPadding kWideBigEndianPadding{0x80, std::endian::big, 16};  // SHA-384, SHA-512

template <std::size_t N>
void StartMessage(TMerkleDamgard<N>& State)
{
    State.LengthBits = 0;
    State.Index = 0;
}

// Any split of the message into calls gives the same result. Data may be null when Length is 0.
template <std::size_t N, class TCompress>
void AbsorbMessage(TMerkleDamgard<N>& State, const std::uint8_t* Data, std::uint64_t Length, TCompress&& Compress)
{
    FeedBlocks(State.Block, State.Index, Data, Length, [&](const std::uint8_t* First, std::uint64_t Count) {
        Compress(First, Count);
        State.LengthBits += Count * N * 8;
    });
}

// Pads the waiting bytes and compresses the last one or two blocks: two when the marker leaves no
// room for the length field.
template <TMDPadding Padding, std::size_t N, class TCompress>
void FinishMessage(TMerkleDamgard<N>& State, TCompress&& Compress)
{
    static_assert(Padding.LengthBytes >= 8 && Padding.LengthBytes < N);
    constexpr std::size_t lengthAt = N - Padding.LengthBytes;
    State.LengthBits += std::uint64_t{State.Index} * 8;
    State.Block[State.Index++] = Padding.Marker;
    if (State.Index > lengthAt) {
        std::fill(State.Block.begin() + State.Index, State.Block.end(), 0);
        Compress(State.Block.data(), std::uint64_t{1});
        State.Index = 0;
    }
    std::fill(State.Block.begin() + State.Index, State.Block.end(), 0);
    if constexpr (Padding.LengthOrder == std::endian::big)
        StoreBigEndian(State.Block.data() + N - 8, State.LengthBits);
    else
        StoreLittleEndian(State.Block.data() + lengthAt, State.LengthBits);
    Compress(State.Block.data(), std::uint64_t{1});
}
