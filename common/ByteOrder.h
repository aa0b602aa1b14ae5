#pragma once
// 32- and 64-bit words read from and written to bytes in a fixed byte order, whatever the machine's
// own: each compiles to one move, with a byte swap when the orders differ. The bytes need no alignment.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

constexpr std::uint32_t Swap32(std::uint32_t x)
{
    return __builtin_bswap32(x);
}
constexpr std::uint64_t Swap64(std::uint64_t x)
{
    return __builtin_bswap64(x);
}

template <class TWord>
constexpr TWord SwapWord(TWord x)
{
    static_assert(std::is_same_v<TWord, std::uint32_t> || std::is_same_v<TWord, std::uint64_t>);
    if constexpr (sizeof(TWord) == 8)
        return Swap64(x);
    else
        return Swap32(x);
}

// The word in Order from the machine's, or back: the same swap either way.
template <std::endian Order, class TWord>
constexpr TWord InOrder(TWord x)
{
    return std::endian::native == Order ? x : SwapWord(x);
}

template <std::endian Order, class TWord>
inline TWord LoadWord(const std::uint8_t* Bytes)
{
    TWord word;
    std::memcpy(&word, Bytes, sizeof word);
    return InOrder<Order>(word);
}

template <std::endian Order, class TWord>
inline void StoreWord(std::uint8_t* Bytes, TWord Word)
{
    const TWord word = InOrder<Order>(Word);
    std::memcpy(Bytes, &word, sizeof word);
}

template <class TWord>
inline TWord LoadLittleEndian(const std::uint8_t* Bytes)
{
    return LoadWord<std::endian::little, TWord>(Bytes);
}
template <class TWord>
inline TWord LoadBigEndian(const std::uint8_t* Bytes)
{
    return LoadWord<std::endian::big, TWord>(Bytes);
}
template <class TWord>
inline void StoreLittleEndian(std::uint8_t* Bytes, TWord Word)
{
    StoreWord<std::endian::little>(Bytes, Word);
}
template <class TWord>
inline void StoreBigEndian(std::uint8_t* Bytes, TWord Word)
{
    StoreWord<std::endian::big>(Bytes, Word);
}
