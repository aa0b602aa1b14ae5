// LeakedList.cpp: recognising the format from the first block, the binary search by positioned reads
// over line starts found around each probe, and the line count 64 bytes at a time.
#include "passwords/LeakedList.h"

#include "common/Cp1251.h"
#include "common/Exception.h"
#include "common/FileErrorText.h"
#include "hash/CryptoAPI.h"
#include "passwords/LineBreaks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kHexDigits = 40;
constexpr std::size_t kCountDigits = 20; // the most a 64-bit count has
// The longest line the format allows, with its CR LF.
constexpr std::size_t kMaxLine = kHexDigits + 1 + kCountDigits + 2;
// The first block, whose lines are checked one by one when the list is opened.
constexpr std::size_t kFirstBlock = 4096;
// The search reads lines one after another once the range left is this small.
constexpr std::uint64_t kLastRange = 4096;
// Line feeds are counted in blocks of this size at most.
constexpr std::size_t kCountBlock = std::size_t(1) << 20;

constexpr const char* kCannotUse = "Cannot use leaked-password list";
constexpr const char* kBadLine = "is not HASH:COUNT (40 hexadecimal digits, a colon, a decimal count)";
constexpr const char* kOutOfOrder = "is out of order: the list must be sorted by hash, each hash once";
constexpr const char* kOnlySha1 = "; only lists of SHA-1 hashes (40 hexadecimal digits, a colon, a count) are read";
// No published list has a shorter hash; a shorter hexadecimal word before a colon ("cafe:1") may as
// well be a word of an ordinary list.
constexpr std::size_t kShortestOtherHash = 16;

int HexValue(char Digit)
{
    if (Digit >= '0' && Digit <= '9')
        return Digit - '0';
    if (Digit >= 'a' && Digit <= 'f')
        return Digit - 'a' + 10;
    if (Digit >= 'A' && Digit <= 'F')
        return Digit - 'A' + 10;
    return -1;
}

std::optional<TSha1Digest> DigestOfHex(std::string_view Hex)
{
    if (Hex.size() != kHexDigits)
        return std::nullopt;
    TSha1Digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = HexValue(Hex[2 * i]), low = HexValue(Hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}

// How many hexadecimal digits the first line of Bytes has when it is HEX:COUNT (hexadecimal digits, a
// colon, decimal digits, the end of the line) whatever the number of digits; nothing otherwise.
std::optional<std::size_t> HexDigitsBeforeCount(const char* Bytes, std::size_t Size, bool AtEnd)
{
    std::size_t hex = 0;
    while (hex < Size && HexValue(Bytes[hex]) >= 0)
        ++hex;
    if (hex == 0 || hex == Size || Bytes[hex] != ':')
        return std::nullopt;
    std::size_t at = hex + 1;
    while (at < Size && Bytes[at] >= '0' && Bytes[at] <= '9')
        ++at;
    const bool lineEnds = at == Size ? AtEnd : Bytes[at] == '\n' || Bytes[at] == '\r';
    if (at == hex + 1 || !lineEnds)
        return std::nullopt;
    return hex;
}

// The published form a first line of Digits hexadecimal digits and a count is in.
std::string ListFormOf(std::size_t Digits)
{
    switch (Digits) {
    case 32: return "NTLM hashes (32 hexadecimal digits)";
    case 35: return "a range file of SHA-1 suffixes (35 hexadecimal digits)";
    default: return "hashes of " + std::to_string(Digits) + " hexadecimal digits";
    }
}

// One line of the list: where it starts, where the next one starts, and what it says.
struct TLine
{
    std::uint64_t Start = 0, Next = 0;
    TSha1Digest Digest{};
    std::uint64_t Count = 0;
};

// The line starting at index Start of Bytes, which hold the file's bytes from offset Base on and end
// the file when AtEnd; nothing when it is not in the format or does not end within the bytes.
std::optional<TLine> ParseLine(const char* Bytes, std::size_t Size, std::uint64_t Base, std::size_t Start, bool AtEnd)
{
    const std::size_t colon = Start + kHexDigits;
    if (colon >= Size || Bytes[colon] != ':')
        return std::nullopt;
    const std::optional<TSha1Digest> digest = DigestOfHex({Bytes + Start, kHexDigits});
    if (!digest)
        return std::nullopt;
    std::uint64_t count = 0;
    std::size_t at = colon + 1;
    for (; at < Size && Bytes[at] >= '0' && Bytes[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uint64_t>(Bytes[at] - '0');
        if (count > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        count = count * 10 + digit;
    }
    if (at == colon + 1 || at - colon - 1 > kCountDigits)
        return std::nullopt;
    std::size_t next;
    if (at == Size && AtEnd)
        next = at;
    else if (at < Size && Bytes[at] == '\n')
        next = at + 1;
    else if (at + 1 < Size && Bytes[at] == '\r' && Bytes[at + 1] == '\n')
        next = at + 2;
    else
        return std::nullopt;
    return TLine{.Start = Base + Start, .Next = Base + next, .Digest = *digest, .Count = count};
}

// A block to count line feeds in, no larger than the Bytes to count: refusing a line near the start
// of a list, or counting a small one, costs no large block. Left unset, as every byte used is read first.
struct TCountBlock
{
    std::size_t Size;
    std::unique_ptr<char[]> Bytes;
};

TCountBlock CountBlock(std::uint64_t Bytes)
{
    const auto size = static_cast<std::size_t>(std::clamp<std::uint64_t>(Bytes, 1, kCountBlock));
    return {size, std::make_unique_for_overwrite<char[]>(size)};
}

} // namespace

TLeakedList::TLeakedList(TFileHandle File, std::string Name, std::uint64_t Size)
    : m_file(std::move(File))
    , m_name(std::move(Name))
    , m_size(Size)
{
}

std::optional<TLeakedList> TLeakedList::Open(const std::string& Name)
{
    TInputFile input = OpenInputOrThrow(Name);
    TLeakedList list(std::move(input.Handle), Name, input.Size);
    char first[kFirstBlock];
    const std::size_t got = list.ReadAt(0, first, sizeof first);
    const bool atEnd = got == list.m_size;
    if (!ParseLine(first, got, 0, 0, atEnd)) {
        // A list of another hash would answer every password "not found": it is refused, never searched
        // as words. Forty digits are the format itself with a count too large.
        const std::size_t digits = HexDigitsBeforeCount(first, got, atEnd).value_or(0);
        if (digits == kHexDigits)
            ThrowFileError(kCannotUse, Name, std::string("line 1 ") + kBadLine);
        if (digits >= kShortestOtherHash)
            ThrowFileError(kCannotUse, Name, "line 1 looks like " + ListFormOf(digits) + kOnlySha1);
        return std::nullopt;
    }
    // The first line claims the format: every line of the first block must keep it, numbered as read.
    std::optional<TLine> previous;
    std::uint64_t number = 1;
    for (std::size_t start = 0; start < got && (atEnd || got - start >= kMaxLine); ++number) {
        const std::optional<TLine> line = ParseLine(first, got, 0, start, atEnd);
        if (!line)
            ThrowFileError(kCannotUse, Name, "line " + std::to_string(number) + ' ' + kBadLine);
        if (previous && !(previous->Digest < line->Digest))
            ThrowFileError(kCannotUse, Name, "line " + std::to_string(number) + ' ' + kOutOfOrder);
        previous = line;
        start = static_cast<std::size_t>(line->Next);
    }
    return list;
}

std::size_t TLeakedList::ReadAt(std::uint64_t At, char* Buffer, std::size_t Count) const
{
    const std::optional<std::size_t> got = ReadChunkAt(m_file.Fd(), reinterpret_cast<std::uint8_t*>(Buffer), Count, At);
    if (!got)
        ThrowSystemFileError("Cannot read file", m_name, errno);
    return *got;
}

// A line's number is its line feeds before it, plus one: counted only when a line is refused.
void TLeakedList::Refuse(std::uint64_t At, const char* What, const TProgressCallback& OnProgress) const
{
    TProgressClock clock(OnProgress, At);
    const TCountBlock block = CountBlock(At);
    std::uint64_t feeds = 0;
    for (std::uint64_t done = 0; done < At; clock.Tick(done)) {
        const std::size_t got =
            ReadAt(done, block.Bytes.get(), static_cast<std::size_t>(std::min<std::uint64_t>(block.Size, At - done)));
        if (got == 0)
            break;
        feeds += LineFeeds(block.Bytes.get(), got);
        done += got;
    }
    ThrowFileError(kCannotUse, m_name, "line " + std::to_string(feeds + 1) + ' ' + What);
}

TLeakedAnswer TLeakedList::Find(const TSha1Digest& Digest, const TProgressCallback& OnProgress) const
{
    // Lines starting before Low hold smaller hashes, lines starting at High or later larger ones; Low
    // is always a line start.
    std::uint64_t low = 0, high = m_size;
    char window[6 * kMaxLine];
    while (high - low > kLastRange) {
        const std::uint64_t middle = low + (high - low) / 2;
        // The line holding the byte before Middle, the one after it and the next, all whole: each
        // line is at most kMaxLine bytes, whatever else the file holds.
        const std::uint64_t base = middle - 2 * kMaxLine;
        const std::size_t got = ReadAt(base, window, sizeof window);
        if (base + got <= middle)
            ThrowFileError("Cannot read file", m_name, kShrankReason);
        const bool atEnd = base + got == m_size;
        const auto index = [base](std::uint64_t At) { return static_cast<std::size_t>(At - base); };
        const std::size_t reach = std::min(kMaxLine, got - (index(middle) - 1));
        const char* feed = static_cast<const char*>(std::memchr(window + index(middle) - 1, '\n', reach));
        if (!feed && !(atEnd && reach < kMaxLine))
            Refuse(middle, kBadLine, OnProgress);
        const std::uint64_t start = feed ? base + static_cast<std::uint64_t>(feed - window) + 1 : m_size;
        if (start >= high) {
            high = middle; // no line starts between Middle and High
            continue;
        }
        const char* lastFeed = static_cast<const char*>(::memrchr(window, '\n', index(start) - 1));
        const std::size_t previousStart = lastFeed ? static_cast<std::size_t>(lastFeed - window) + 1 : 0;
        if (!lastFeed && base > 0)
            Refuse(start - 1, kBadLine, OnProgress);
        const auto previous = ParseLine(window, got, base, previousStart, atEnd);
        if (!previous)
            Refuse(base + previousStart, kBadLine, OnProgress);
        const auto line = ParseLine(window, got, base, index(start), atEnd);
        if (!line)
            Refuse(start, kBadLine, OnProgress);
        if (!(previous->Digest < line->Digest))
            Refuse(start, kOutOfOrder, OnProgress);
        if (line->Next < m_size) {
            const auto next = ParseLine(window, got, base, index(line->Next), atEnd);
            if (!next)
                Refuse(line->Next, kBadLine, OnProgress);
            if (!(line->Digest < next->Digest))
                Refuse(line->Next, kOutOfOrder, OnProgress);
        }
        if (line->Digest == Digest)
            return {.Seen = line->Count, .LineStart = start};
        if (line->Digest < Digest)
            low = line->Next;
        else
            high = start;
    }
    // The few lines left, read one after another and checked in turn. A match is answered once the
    // line after it is in order too; the line after the last of them was checked by the probe at High.
    // Where no line of them is larger, the first larger one starts where the scan ends.
    char last[kLastRange + 2 * kMaxLine];
    const std::size_t got =
        ReadAt(low, last, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof last, m_size - low)));
    const bool atEnd = low + got == m_size;
    std::optional<TLine> previous;
    std::optional<TLeakedAnswer> answer;
    std::uint64_t start = low;
    while (start < high && start < m_size) {
        const auto line = ParseLine(last, got, low, static_cast<std::size_t>(start - low), atEnd);
        if (!line)
            Refuse(start, kBadLine, OnProgress);
        if (previous && !(previous->Digest < line->Digest))
            Refuse(start, kOutOfOrder, OnProgress);
        if (answer && answer->Seen)
            break;
        if (!answer && !(line->Digest < Digest))
            answer = TLeakedAnswer{.Seen = line->Digest == Digest ? std::optional(line->Count) : std::nullopt,
                                   .LineStart = start};
        previous = line;
        start = line->Next;
    }
    return answer.value_or(TLeakedAnswer{.Seen = std::nullopt, .LineStart = start});
}

TLeakedAnswer TLeakedList::FindPassword(std::string_view Password, const TProgressCallback& OnProgress) const
{
    const auto answerFor = [&](std::string_view Bytes) {
        std::string hex;
        if (const int code = HashBuf(HASH_SHA1, Bytes.data(), static_cast<std::uint32_t>(Bytes.size()), hex);
            code != HASH_NOERROR) {
            std::string text;
            HashErrorToStr(code, text);
            throw Exception(text);
        }
        return Find(*DigestOfHex(hex), OnProgress);
    };
    TLeakedAnswer answer = answerFor(Password);
    if (const std::string utf8 = Cp1251ToUtf8(Password); utf8 != Password) {
        const TLeakedAnswer utf8Answer = answerFor(utf8);
        if (utf8Answer.Seen)
            answer = {.Seen = answer.Seen.value_or(0) + *utf8Answer.Seen,
                      .LineStart = answer.Seen ? answer.LineStart : utf8Answer.LineStart};
    }
    return answer;
}

std::uint64_t TLeakedList::CountLines(const TProgressCallback& OnProgress) const
{
    TProgressClock clock(OnProgress, m_size);
    ::posix_fadvise(m_file.Fd(), 0, 0, POSIX_FADV_SEQUENTIAL); // advice only
    const TCountBlock block = CountBlock(m_size);
    std::uint64_t lines = 0, done = 0;
    char lastByte = '\n';
    for (std::size_t got; (got = ReadAt(done, block.Bytes.get(), block.Size)) > 0; clock.Tick(done)) {
        lines += LineFeeds(block.Bytes.get(), got);
        lastByte = block.Bytes[got - 1];
        done += got;
    }
    return lines + (lastByte != '\n');
}

void TLeakedList::ForLinesFrom(std::uint64_t Offset, std::size_t Count,
                               const std::function<void(std::string_view)>& OnLine) const
{
    // From the byte before Offset: a line starts at Offset when that byte is a line feed.
    const std::uint64_t from = Offset > 0 ? std::min(Offset, m_size) - 1 : 0;
    std::vector<char> bytes((Count + 1) * kMaxLine);
    const std::size_t got = ReadAt(from, bytes.data(), bytes.size());
    const char* end = bytes.data() + got;
    const char* at = bytes.data();
    if (Offset > 0) {
        at = static_cast<const char*>(std::memchr(at, '\n', got));
        at = at ? at + 1 : end;
    }
    for (; Count > 0 && at < end; --Count) {
        const char* feed = std::find(at, end, '\n');
        const char* lineEnd = feed > at && feed[-1] == '\r' ? feed - 1 : feed;
        OnLine({at, static_cast<std::size_t>(lineEnd - at)});
        at = feed < end ? feed + 1 : end;
    }
}
