// WordList.cpp: a word list read in large blocks into one buffer sized from the file, its line starts
// found 64 bytes at a time, and the line-by-line search.
#include "passwords/WordList.h"

#include "common/FileDescriptors.h"
#include "common/FileErrorText.h"
#include "passwords/LineBreaks.h"
#include "passwords/LineScanner.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <sys/mman.h>

namespace {

constexpr std::size_t kReadSize = std::size_t(1) << 20;  // bytes asked of the file per read
constexpr std::size_t kScanSlice = std::size_t(1) << 20; // bytes scanned between progress ticks
constexpr std::size_t kFindSlice = std::size_t(1) << 20; // bytes searched between progress ticks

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

TBreakBits BreakBits(const char* Bytes, std::size_t Count)
{
    if (Count == 64)
        return BreakBitsOf64(Bytes);
    char block[64] = {}; // zero bytes are no break
    std::memcpy(block, Bytes, Count);
    return BreakBitsOf64(block);
}

// Calls OnBlock(At, Starts) for each 64 bytes at offset At, where bit i of Starts marks byte At + i as
// the start of a line other than the first: a byte after a break, unless it is the line feed of a
// CR LF pair. A break at the very end starts no line. Branch-free, since short lines make breaks
// unpredictable.
template <class F>
void ForEachStartsBlock(const char* Bytes, std::size_t Size, TProgressClock& Clock, F&& OnBlock)
{
    std::uint64_t breakBefore = 0, crBefore = 0; // the byte before the current block
    for (std::size_t slice = 0; slice < Size; slice += kScanSlice) {
        const std::size_t sliceEnd = std::min(Size, slice + kScanSlice);
        for (std::size_t at = slice; at < sliceEnd; at += 64) {
            const std::size_t count = std::min<std::size_t>(64, sliceEnd - at);
            const TBreakBits bits = BreakBits(Bytes + at, count);
            const std::uint64_t afterBreak = ((bits.Lf | bits.Cr) << 1) | breakBefore;
            const std::uint64_t afterCr = (bits.Cr << 1) | crBefore;
            const std::uint64_t inFile = count == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
            OnBlock(at, afterBreak & ~(afterCr & bits.Lf) & inFile);
            breakBefore = (bits.Lf | bits.Cr) >> 63;
            crBefore = bits.Cr >> 63;
        }
        Clock.Tick(Size + sliceEnd); // the second half of loading: the bytes were read first
    }
}

} // namespace

void TWordList::TFreeMemory::operator()(void* Memory) const noexcept
{
    std::free(Memory);
}

TWordList TWordList::LoadFromFile(const std::string& Name, const TProgressCallback& OnProgress)
{
    const TInputFile input = OpenInputOrThrow(Name);
    const int file = input.Handle.Fd();
    // Reading the bytes and finding the lines each count for half of the way.
    TProgressClock clock(OnProgress, 2 * input.Size);
    if (input.Size > std::numeric_limits<TOffset>::max())
        ThrowFileError("Cannot load word list", Name, "4 GiB or larger");
    const auto fileSize = static_cast<std::size_t>(input.Size);

    TWordList list;
    try {
        list.m_bytes.reset(AllocateLarge<char>(fileSize));
        char* const bytes = list.m_bytes.get();
        // A file that shrinks while it is read ends where the reading ends; one that grows is taken
        // at the size it had when it was opened.
        while (list.m_size < fileSize) {
            const std::optional<std::size_t> got = ReadChunk(file, reinterpret_cast<std::uint8_t*>(bytes) + list.m_size,
                                                             std::min(kReadSize, fileSize - list.m_size));
            if (!got)
                ThrowSystemFileError("Cannot read file", Name, errno);
            if (*got == 0)
                break;
            list.m_size += *got;
            clock.Tick(list.m_size);
        }

        // Every kCheckpointLines-th line's start: a view finds any line from the one before it, and
        // the index costs a sixteenth of a byte a line.
        std::size_t count = list.m_size > 0 ? 1 : 0;
        if (count > 0)
            list.m_checkpoints.push_back(0);
        ForEachStartsBlock(bytes, list.m_size, clock, [&](std::size_t At, std::uint64_t Starts) {
            const std::size_t starts = BitCount(Starts);
            // Most blocks pass no checkpoint; only one that does is walked bit by bit.
            const std::size_t toCheckpoint = (kCheckpointLines - count % kCheckpointLines) % kCheckpointLines;
            if (toCheckpoint >= starts) {
                count += starts;
                return;
            }
            for (std::uint64_t s = Starts; s; s &= s - 1, ++count)
                if (count % kCheckpointLines == 0)
                    list.m_checkpoints.push_back(
                        static_cast<TOffset>(At + static_cast<std::size_t>(std::countr_zero(s))));
        });
        list.m_count = count;
    } catch (const std::bad_alloc&) {
        ThrowFileError("Cannot load word list", Name, "not enough memory");
    }
    return list;
}

std::size_t TWordList::LineEnd(std::size_t Start) const
{
    const char* bytes = m_bytes.get();
    return static_cast<std::size_t>(std::find_if(bytes + Start, bytes + m_size, IsBreak) - bytes);
}

std::string_view TWordList::Line(std::size_t Index) const
{
    std::size_t start = m_checkpoints[Index / kCheckpointLines];
    for (std::size_t skip = Index % kCheckpointLines; skip > 0; --skip) {
        const std::size_t end = LineEnd(start);
        start = end + (m_bytes[end] == '\r' && end + 1 < m_size && m_bytes[end + 1] == '\n' ? 2 : 1);
    }
    return {m_bytes.get() + start, LineEnd(start) - start};
}

TWordListScan TWordList::Scan(TLineScanner& Scanner, bool StopWhenFound, const TProgressCallback& OnProgress) const
{
    TProgressClock clock(OnProgress, m_size);
    for (std::size_t at = 0; !(StopWhenFound && Scanner.Result().Found);) {
        const std::size_t count = std::min(m_size - at, kFindSlice + Scanner.Lookahead());
        const bool atEnd = at + count == m_size;
        at += Scanner.Scan(m_bytes.get() + at, count, atEnd);
        if (atEnd)
            break;
        clock.Tick(at);
    }
    return Scanner.Result();
}

bool TWordList::Find(std::string_view Word, const TProgressCallback& OnProgress) const
{
    TLineScanner scanner(Word);
    return Scan(scanner, true, OnProgress).Found;
}

void TWordList::OfferLines(TUserWords& Words, const TProgressCallback& OnProgress) const
{
    // No line holds a break, so the scan's own word is found nowhere and the scan runs to the end.
    TLineScanner scanner("\n", &Words);
    Scan(scanner, false, OnProgress);
}
