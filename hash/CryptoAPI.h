#pragma once
// CryptoAPI: the hash library's one interface. 21 hash and checksum types behind init, update and
// final; every operation returns an integer code and never throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Hash type identifiers, contiguous from 0x101.
inline constexpr std::uint32_t HASH_MD2 = 0x101;
inline constexpr std::uint32_t HASH_MD4 = 0x102;
inline constexpr std::uint32_t HASH_MD5 = 0x103;
inline constexpr std::uint32_t HASH_CRC32 = 0x104;
inline constexpr std::uint32_t HASH_CRC32B = 0x105;
inline constexpr std::uint32_t HASH_ADLER32 = 0x106;
inline constexpr std::uint32_t HASH_GOST = 0x107;
inline constexpr std::uint32_t HASH_HAVAL128 = 0x108;
inline constexpr std::uint32_t HASH_HAVAL160 = 0x109;
inline constexpr std::uint32_t HASH_HAVAL192 = 0x10A;
inline constexpr std::uint32_t HASH_HAVAL224 = 0x10B;
inline constexpr std::uint32_t HASH_HAVAL256 = 0x10C;
inline constexpr std::uint32_t HASH_SHA1 = 0x10D;
inline constexpr std::uint32_t HASH_SHA256 = 0x10E;
inline constexpr std::uint32_t HASH_SHA384 = 0x10F;
inline constexpr std::uint32_t HASH_SHA512 = 0x110;
inline constexpr std::uint32_t HASH_TIGER128 = 0x111;
inline constexpr std::uint32_t HASH_TIGER160 = 0x112;
inline constexpr std::uint32_t HASH_TIGER192 = 0x113;
inline constexpr std::uint32_t HASH_RIPEMD128 = 0x114;
inline constexpr std::uint32_t HASH_RIPEMD160 = 0x115;

// Error codes; HashErrorToStr gives their texts.
inline constexpr int HASH_NOERROR = 0;
inline constexpr int HASH_UNKNOWNTYPE = 1;
inline constexpr int HASH_NILCONTEXT = 2;
inline constexpr int HASH_INVALIDCONTEXT = 3;
inline constexpr int HASH_FILEREADERROR = 4;
inline constexpr int HASH_FILEOPENERROR = 5;
inline constexpr int HASH_TESTFAILED = 6;

// The algorithm's state block; its layout belongs to the algorithm unit.
struct THashState;
struct THashStateDeleter
{
    void operator()(THashState* State) const;
};

struct THashContext
{
    std::unique_ptr<THashState, THashStateDeleter> State; // absent before HashInit and after HashFinal
    std::uint32_t HashType = 0;
    std::uint32_t Passes = 0; // HAVAL and Tiger; HashInit sets 3, a caller may change it before the first update
};

// A null Context is "absent": 2.
[[nodiscard]] int HashInit(THashContext* Context, std::uint32_t HashType);
[[nodiscard]] int HashUpdate(THashContext* Context, const void* Buffer, std::uint32_t Length);
// Digest is assigned only when the result is 0.
[[nodiscard]] int HashFinal(THashContext* Context, std::string& Digest);

[[nodiscard]] int HashBuf(std::uint32_t HashType, const void* Buffer, std::uint32_t Length, std::string& Digest);
[[nodiscard]] int HashStr(std::uint32_t HashType, std::string_view Text, std::string& Digest);

// Called while a file is read, on a time budget (about every 50 ms), so a window can repaint.
using THashKeepAlive = std::function<void()>;

// Sizes and offsets are 64-bit, so files of 4 GiB and more hash correctly.
inline constexpr std::uint64_t kFileSizeUnknown = ~std::uint64_t{0};
[[nodiscard]] int HashFile(std::uint32_t HashType, const std::string& FileName, std::string& Digest,
                           const THashKeepAlive& KeepAlive = {});
[[nodiscard]] bool HashFileRange(THashContext* Context, const std::string& FileName, std::uint64_t Start,
                                 std::uint64_t End, const THashKeepAlive& KeepAlive = {});
// kFileSizeUnknown when the file cannot be opened for reading.
[[nodiscard]] std::uint64_t GetFileSizeByName(const std::string& FileName);

// Writes up to Capacity identifiers, ascending; returns their count.
int EnumHashTypes(std::uint32_t* List, int Capacity);
void HashErrorToStr(int Code, std::string& Text);
