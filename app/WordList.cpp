// WordList.cpp: a word list read in large blocks into one buffer sized from the file, its line starts
// found eight bytes at a time, and the line-by-line search.
#include "WordList.h"

#include "Exception.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::size_t kReadBlock = std::size_t(1) << 20;
constexpr std::size_t kScanSlice = std::size_t(1) << 20; // bytes scanned between keep-alive ticks
constexpr std::size_t kFindSlice = std::size_t(1) << 16; // lines compared between keep-alive ticks

[[noreturn]] void Fail(const char* What, const std::string& Name, int Error)
{
    throw Exception(std::string(What) + " \"" + Name + "\": " + std::generic_category().message(Error ? Error : EIO));
}

[[noreturn]] void Fail(const char* What, const std::string& Name, const char* Reason)
{
    throw Exception(std::string(What) + " \"" + Name + "\": " + Reason);
}

class TDescriptor
{
public:
    explicit TDescriptor(int Fd) : m_fd(Fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    [[nodiscard]] int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool IsBreak(char Byte)
{
    return Byte == '\n' || Byte == '\r';
}

constexpr std::size_t kLargePage = std::size_t(2) << 20;

// Room for Count elements; at a megabyte and more on 2 MiB pages where the system offers them: filling
// hundreds of megabytes of fresh memory costs more in page faults than in copying.
template <class T>
T* AllocateLarge(std::size_t Count)
{
    const std::size_t bytes = std::max<std::size_t>(Count * sizeof(T), 1);
    if (bytes < kLargePage / 2) {
        if (void* memory = std::malloc(bytes))
            return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* memory = std::aligned_alloc(kLargePage, rounded);
    if (!memory)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(memory, rounded, MADV_HUGEPAGE); // advice only: without it the pages are merely smaller
#endif
    return static_cast<T*>(memory);
}

// Up to eight bytes as one word, the first byte lowest; missing bytes are zero, which is no break.
std::uint64_t LoadWord(const char* Bytes, std::size_t Count)
{
    std::uint64_t word = 0;
    if (Count == sizeof word)
        std::memcpy(&word, Bytes, sizeof word);
    else
        std::memcpy(&word, Bytes, Count);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The top bit of every byte of Word that equals Byte, and no other bit.
std::uint64_t BytesEqual(std::uint64_t Word, unsigned char Byte)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101, kLow7 = 0x7f7f7f7f7f7f7f7f;
    const std::uint64_t x = Word ^ (kOnes * Byte);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Calls OnWord(At, Starts) for each eight bytes at offset At, where Starts has the top bit of each byte
// that starts a line other than the first: a byte after a break, unless it is the line feed of a CR LF
// pair. A break at the very end starts no line. Branch-free, since short lines make breaks unpredictable.
template <class F>
void ForEachStartsWord(const char* Bytes, std::size_t Size, TKeepAliveClock& Clock, F&& OnWord)
{
    std::uint64_t breakBefore = 0, crBefore = 0; // the flags of the byte before the current word
    for (std::size_t slice = 0; slice < Size; slice += kScanSlice) {
        const std::size_t sliceEnd = std::min(Size, slice + kScanSlice);
        for (std::size_t at = slice; at < sliceEnd; at += 8) {
            const std::size_t count = std::min<std::size_t>(8, sliceEnd - at);
            const std::uint64_t word = LoadWord(Bytes + at, count);
            const std::uint64_t lf = BytesEqual(word, '\n'), cr = BytesEqual(word, '\r');
            const std::uint64_t afterBreak = ((lf | cr) << 8) | breakBefore;
            const std::uint64_t afterCr = (cr << 8) | crBefore;
            const std::uint64_t inFile = count == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * count)) - 1;
            OnWord(at, afterBreak & ~(afterCr & lf) & inFile);
            breakBefore = (lf | cr) >> 56;
            crBefore = cr >> 56;
        }
        Clock.Tick();
    }
}

// The number of flagged bytes: the flags, moved to the bytes' lowest bits, summed by one multiplication
// (std::popcount is a library call on the baseline x86-64).
int FlagCount(std::uint64_t Flags)
{
    return static_cast<int>(((Flags >> 7) * 0x0101010101010101) >> 56);
}

// Lines are about a word long, so most words start no line or one: the first two offsets are written
// without a test (into slack past the end when there are fewer), and only more take the loop.
constexpr std::size_t kDecodeSlack = 2;

template <class TOffset>
TOffset* DecodeStarts(TOffset* Out, std::size_t At, std::uint64_t Starts)
{
    const int count = FlagCount(Starts);
    TOffset* const end = Out + count;
    const auto offset = [At](std::uint64_t Bits) { return static_cast<TOffset>(At + std::countr_zero(Bits) / 8); };
    Out[0] = offset(Starts);
    Starts &= Starts - 1;
    Out[1] = offset(Starts);
    Starts &= Starts - 1;
    for (Out += 2; Starts; Starts &= Starts - 1)
        *Out++ = offset(Starts);
    return end;
}

} // namespace

void TWordList::TFreeMemory::operator()(void* Memory) const noexcept
{
    std::free(Memory);
}

TWordList TWordList::LoadFromFile(const std::string& Name, const TKeepAlive& KeepAlive)
{
    TKeepAliveClock clock(KeepAlive);
    const TDescriptor file(::open(Name.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Fd() < 0)
        Fail("Cannot open file", Name, errno);
    struct stat st{};
    if (::fstat(file.Fd(), &st) != 0)
        Fail("Cannot read file", Name, errno);
    if (!S_ISREG(st.st_mode))
        Fail("Cannot read file", Name, "not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > std::numeric_limits<TOffset>::max())
        Fail("Cannot load word list", Name, "4 GiB or larger");
    const auto fileSize = static_cast<std::size_t>(st.st_size);

    TWordList list;
    try {
        list.m_bytes.reset(AllocateLarge<char>(fileSize));
        char* const bytes = list.m_bytes.get();
        // A file that shrinks while it is read ends where the reading ends; one that grows is taken
        // at the size it had when it was opened.
        while (list.m_size < fileSize) {
            const ssize_t got = ::read(file.Fd(), bytes + list.m_size, std::min(kReadBlock, fileSize - list.m_size));
            if (got == 0)
                break;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                Fail("Cannot read file", Name, errno);
            }
            list.m_size += static_cast<std::size_t>(got);
            clock.Tick();
        }

        // Counted first, so that the index is allocated once, at its size.
        std::size_t count = list.m_size > 0 ? 1 : 0;
        ForEachStartsWord(bytes, list.m_size, clock,
                          [&count](std::size_t, std::uint64_t Starts) { count += FlagCount(Starts); });
        list.m_starts.reset(AllocateLarge<TOffset>(count + kDecodeSlack));
        TOffset* out = list.m_starts.get();
        *out++ = 0;
        ForEachStartsWord(bytes, list.m_size, clock,
                          [&out](std::size_t At, std::uint64_t Starts) { out = DecodeStarts(out, At, Starts); });
        list.m_count = count;
    } catch (const std::bad_alloc&) {
        Fail("Cannot load word list", Name, "not enough memory");
    }
    return list;
}

std::string_view TWordList::Line(std::size_t Index) const
{
    const std::size_t start = m_starts[Index];
    std::size_t end = Index + 1 < m_count ? m_starts[Index + 1] : m_size;
    if (end > start && m_bytes[end - 1] == '\n')
        --end;
    if (end > start && m_bytes[end - 1] == '\r')
        --end;
    return {m_bytes.get() + start, end - start};
}

bool TWordList::Find(std::string_view Word, const TKeepAlive& KeepAlive) const
{
    TKeepAliveClock clock(KeepAlive);
    // No line holds a break, so a word that holds one equals none; every line compared below
    // therefore ends where the word does, at a break or at the end of the file.
    if (Word.find_first_of("\r\n") != std::string_view::npos)
        return false;
    const char* bytes = m_bytes.get();
    const auto equals = [&](std::size_t start) {
        const std::size_t end = start + Word.size();
        return end <= m_size && (end == m_size || IsBreak(bytes[end])) &&
               (Word.empty() || std::memcmp(bytes + start, Word.data(), Word.size()) == 0);
    };
    for (std::size_t first = 0; first < m_count; first += kFindSlice) {
        const std::size_t last = std::min(m_count, first + kFindSlice);
        for (std::size_t i = first; i < last; ++i)
            if (equals(m_starts[i]))
                return true;
        clock.Tick();
    }
    return false;
}
