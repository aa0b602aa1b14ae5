#pragma once
// CryptoAPI: the hash library's one interface. 21 hash and checksum types behind init, update and
// final; every operation returns an integer code and never throws.
#include "common/Progress.h"

#include <cstddef>
#include <cstdint>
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
// How many types there are: their ids run from HASH_MD2 to the last without a gap.
inline constexpr std::size_t kHashTypeCount = HASH_RIPEMD160 - HASH_MD2 + 1;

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
    // HAVAL and Tiger; HashInit sets the type's default, 3, a caller may change it before the first
    // update. Signed: a type counts anything below its fewest passes (negatives too) as that many.
    std::int32_t Passes = 0;
};

// A null Context is "absent": 2 from all three. HashUpdate gives 3 for a context without a state
// block (never started, or finished) and for one whose HashType was changed after HashInit; HashFinal
// gives 3 for a context without a state block.
[[nodiscard]] int HashInit(THashContext* Context, std::uint32_t HashType);
// Buffer may be null when Length is 0.
[[nodiscard]] int HashUpdate(THashContext* Context, const void* Buffer, std::uint32_t Length);
// Digest is assigned only when the result is 0. The context is empty afterwards, and may be started again.
[[nodiscard]] int HashFinal(THashContext* Context, std::string& Digest);

[[nodiscard]] int HashBuf(std::uint32_t HashType, const void* Buffer, std::uint32_t Length, std::string& Digest);
[[nodiscard]] int HashStr(std::uint32_t HashType, std::string_view Text, std::string& Digest);

// Bytes asked of a file or stream per read when it is hashed: enough that the reads cost little beside
// the hashing, few enough that each block is still in the processor's cache when it is hashed. A digest
// never depends on it.
inline constexpr std::size_t kHashReadSize = 256 * 1024;
// The least a whole file is read with, however small its size: the size may say less than it holds (a
// /proc file says 0), and the kernel gives such files a page at a time.
inline constexpr std::size_t kHashLeastRead = 4096;

// Sizes and offsets are 64-bit, so files of 4 GiB and more hash correctly.
inline constexpr std::uint64_t kFileSizeUnknown = ~std::uint64_t{0};
// The digest of every byte of a file, read to its end whatever its size says (/proc files say 0).
// 5 when the file cannot be opened (missing, unreadable, not a regular file: a directory, a FIFO, a
// device), 4 when it cannot be read whole (a read error, or it shrank while it was read:
// ShrankWhileRead); never a partial digest. After 4, errno holds the read error, or 0 when the file
// shrank.
[[nodiscard]] int HashFile(std::uint32_t HashType, const std::string& FileName, std::string& Digest,
                           const TProgressCallback& OnProgress = {});
// HashFile through a context the caller has started (and may have given other Passes). The context
// is empty afterwards, whatever the result.
[[nodiscard]] int HashFileContext(THashContext* Context, const std::string& FileName, std::string& Digest,
                                  const TProgressCallback& OnProgress = {});
// Feeds bytes Start up to, not including, End into a started context; false when the file cannot
// be opened or read, ends before End, or the context refuses the bytes. The context stays started.
[[nodiscard]] bool HashFileRange(THashContext* Context, const std::string& FileName, std::uint64_t Start,
                                 std::uint64_t End, const TProgressCallback& OnProgress = {});
// kFileSizeUnknown when the file cannot be opened for reading or is no regular file.
[[nodiscard]] std::uint64_t GetFileSizeByName(const std::string& FileName);

// Writes up to Capacity identifiers, ascending; returns their count.
int EnumHashTypes(std::uint32_t* List, int Capacity);
void HashErrorToStr(int Code, std::string& Text);

// How many passes a type takes; all zero for a type that takes none.
struct THashPasses
{
    std::int32_t Least = 0;      // the fewest: fewer count as this many
    std::int32_t Most = 0;       // the most offered (hash --passes checks against it)
    bool NoneBeyondMost = false; // more count as Most (HAVAL has no further rounds); otherwise all are run
    std::int32_t Default = 0;    // what HashInit sets
    std::int32_t MostTried = 0;  // naming the type behind a digest tries Default up to this many
};

// What the library knows of a type beyond its id, for vector files, benchmarks, the CLI and the
// windows; the one place each fact about a type is kept.
struct THashTypeInfo
{
    std::uint32_t HashType;
    std::string_view Name;   // the constant's name, "HASH_MD5"
    std::size_t DigestChars; // length of the digest text
    THashPasses Passes{};
    // The type whose result this one prints the leading part of (TIGER128 and TIGER160 print
    // TIGER192's), so that both share one computation; 0 for a type computed on its own.
    std::uint32_t ComputedAs = 0;
    // Other tools print the bytes of each group of this many digits in reverse order (CRC32 and
    // CRC32b least significant byte last, Tiger's 64-bit words least significant byte first); 0 when
    // they print this library's order.
    std::size_t OtherOrderGroup = 0;
    // Rough cost of a byte, of each pass for a type that takes passes: contexts are shared among
    // threads by it, so only the proportions matter.
    std::uint32_t Cost = 0;

    [[nodiscard]] constexpr bool TakesPasses() const { return Passes.Most > 0; }
    [[nodiscard]] constexpr std::uint32_t Computation() const { return ComputedAs != 0 ? ComputedAs : HashType; }
    // Passes as the type runs them when a caller asks for Asked.
    [[nodiscard]] constexpr std::int32_t CountedPasses(std::int32_t Asked) const
    {
        if (Asked < Passes.Least)
            return Passes.Least;
        return Passes.NoneBeyondMost && Asked > Passes.Most ? Passes.Most : Asked;
    }
};
// Null for an id of no type.
[[nodiscard]] const THashTypeInfo* FindHashTypeInfo(std::uint32_t HashType);
