#pragma once
// One pass over a word list's bytes that counts its lines and tells whether one of them equals a
// word, block after block: a file can be streamed through a small buffer, whatever its size, and a
// list in memory scanned in place. Lines end as the word list's do: CR LF, a lone CR or a lone LF,
// and a break at the very end adds no empty line.
#include "common/Progress.h"
#include "passwords/UserWords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TWordListScan
{
    std::uint64_t Lines = 0; // as far as the scan went
    bool Found = false;
};

class TLineScanner
{
public:
    // Words, when given, also takes every line the scan passes (it must outlive the scanner).
    explicit TLineScanner(std::string_view Word, TUserWords* Words = nullptr);

    // Scans Bytes, the list's next bytes after those already consumed, and returns how many it
    // consumed: all of them when AtEnd, otherwise all but a tail that a line equal to the word could
    // still run into (the caller gives that tail again, followed by more bytes).
    std::size_t Scan(const char* Bytes, std::size_t Count, bool AtEnd);

    [[nodiscard]] const TWordListScan& Result() const { return m_result; }
    // The least number of bytes a Scan that is not AtEnd needs to consume any.
    [[nodiscard]] std::size_t Lookahead() const { return m_reach + 1; }

private:
    // Whether the line starting at Start of Bytes is the word.
    bool IsWordAt(const char* Bytes, std::size_t Count, std::size_t Start, bool AtEnd) const;
    // Gives the user words the line starting at Start, when it is short enough to be one of them.
    void OfferLine(const char* Bytes, std::size_t Count, std::size_t Start) const;

    std::string m_word;
    TUserWords* m_words;
    std::size_t m_reach;                             // the longest line either search compares
    bool m_findable;                                 // a word that holds a break equals no line
    bool m_started = false;                          // some byte has been consumed
    std::uint64_t m_breakBefore = 0, m_crBefore = 0; // the last consumed byte was a break, a CR
    TWordListScan m_result;
};

inline constexpr std::size_t kWordListBlock = std::size_t(1) << 20;

// Reads the list on Fd to its end in blocks of about Block bytes (memory stays flat whatever the
// list's size), counting its lines and telling whether Word is one of them. Name is for messages:
// a read failure throws Exception naming it. OnProgress is called at once and between blocks.
// Words, when given, takes every line on the way.
TWordListScan ScanWordList(int Fd, const std::string& Name, std::string_view Word,
                           const TProgressCallback& OnProgress = {}, std::size_t Block = kWordListBlock,
                           TUserWords* Words = nullptr);
