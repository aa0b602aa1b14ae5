// LineScanner.cpp: line starts and word candidates found 64 bytes at a time from byte masks; only a
// line that starts with the word's first byte is compared.
#include "passwords/LineScanner.h"

#include "common/FileDescriptors.h"
#include "common/FileErrorText.h"
#include "passwords/LineBreaks.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace {

bool IsBreak(char Byte)
{
    return Byte == '\n' || Byte == '\r';
}

// Count (1 to 64) bytes as a full block: the bytes past them read as zero, which is no break.
struct TBlock
{
    explicit TBlock(const char* Bytes, std::size_t Count)
    {
        if (Count == 64) {
            Data = Bytes;
        } else {
            std::memcpy(Padded, Bytes, Count);
            Data = Padded;
        }
    }
    char Padded[64] = {};
    const char* Data;
};

} // namespace

TLineScanner::TLineScanner(std::string_view Word, TUserWords* Words)
    : m_word(Word)
    , m_words(Words)
    , m_reach(std::max(Word.size(), Words ? Words->Longest() : 0))
    , m_findable(Word.find_first_of("\r\n") == std::string_view::npos)
{
}

bool TLineScanner::IsWordAt(const char* Bytes, std::size_t Count, std::size_t Start, bool AtEnd) const
{
    const std::size_t end = Start + m_word.size();
    if (end > Count || (!m_word.empty() && std::memcmp(Bytes + Start, m_word.data(), m_word.size()) != 0))
        return false;
    // Bytes end at the word: the line is the word only if the list ends there too.
    return end == Count ? AtEnd : IsBreak(Bytes[end]);
}

void TLineScanner::OfferLine(const char* Bytes, std::size_t Count, std::size_t Start) const
{
    if (!m_words->MayStart(Bytes + Start, Count - Start))
        return;
    const std::size_t reach = std::min(Count - Start, m_words->Longest() + 1);
    const char* end = std::find_if(Bytes + Start, Bytes + Start + reach, IsBreak);
    m_words->TakeLine({Bytes + Start, static_cast<std::size_t>(end - (Bytes + Start))});
}

std::size_t TLineScanner::Scan(const char* Bytes, std::size_t Count, bool AtEnd)
{
    // A line that starts before the limit is either whole within the bytes or longer than either
    // search compares.
    const std::size_t limit = AtEnd ? Count : (Count > m_reach ? Count - m_reach : 0);
    if (limit == 0)
        return 0;
    if (!m_started) {
        m_started = true;
        ++m_result.Lines; // the first line starts at the first byte
        m_result.Found = m_findable && IsWordAt(Bytes, Count, 0, AtEnd);
        if (m_words)
            OfferLine(Bytes, Count, 0);
    }
    for (std::size_t at = 0; at < limit; at += 64) {
        const std::size_t count = std::min<std::size_t>(64, limit - at);
        const TBlock block(Bytes + at, count);
        const TBreakBits bits = BreakBitsOf64(block.Data);
        const std::uint64_t breaks = bits.Lf | bits.Cr;
        const std::uint64_t inRange = count == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
        // A line starts after a break, but not at the line feed of a CR LF pair.
        const std::uint64_t starts =
            ((breaks << 1) | m_breakBefore) & ~(((bits.Cr << 1) | m_crBefore) & bits.Lf) & inRange;
        m_result.Lines += BitCount(starts);
        if (m_findable && !m_result.Found) {
            // The empty word is an empty line: one that starts with its own break.
            std::uint64_t candidates = starts & (m_word.empty() ? breaks : ByteBitsOf64(block.Data, m_word[0]));
            for (; candidates && !m_result.Found; candidates &= candidates - 1)
                m_result.Found =
                    IsWordAt(Bytes, Count, at + static_cast<std::size_t>(std::countr_zero(candidates)), AtEnd);
        }
        if (m_words)
            for (std::uint64_t s = starts; s; s &= s - 1)
                OfferLine(Bytes, Count, at + static_cast<std::size_t>(std::countr_zero(s)));
        m_breakBefore = (breaks >> (count - 1)) & 1;
        m_crBefore = (bits.Cr >> (count - 1)) & 1;
    }
    return limit;
}

TWordListScan ScanWordList(int Fd, const std::string& Name, std::string_view Word, const TProgressCallback& OnProgress,
                           std::size_t Block, TUserWords* Words)
{
    TProgressClock progressClock(OnProgress);
    TLineScanner scanner(Word, Words);
    // The tail a scan leaves is shorter than its lookahead, so every read adds at least Block bytes.
    // Left unfilled: a short list touches only the pages it reads into, not the whole megabyte.
    const std::size_t capacity = Block + scanner.Lookahead();
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t held = 0;
    std::uint64_t done = 0;
    for (bool atEnd = false; !atEnd; progressClock.Tick(done)) {
        const std::size_t want = capacity - held;
        const std::optional<std::size_t> got =
            ReadChunk(Fd, reinterpret_cast<std::uint8_t*>(buffer.get() + held), want);
        if (!got)
            ThrowSystemFileError("Cannot read file", Name, errno);
        atEnd = *got < want;
        held += *got;
        done += *got;
        const std::size_t consumed = scanner.Scan(buffer.get(), held, atEnd);
        std::memmove(buffer.get(), buffer.get() + consumed, held - consumed);
        held -= consumed;
    }
    return scanner.Result();
}
