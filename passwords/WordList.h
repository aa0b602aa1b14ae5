#pragma once
// A word list held in memory for the dictionary check: the file's bytes in one buffer and the offset at
// which every 64th line starts. A carriage return with line feed, a lone carriage return or a lone line feed
// ends a line; a break at the very end of the file adds no empty line. Lines are Windows-1251 bytes.
#include "common/Progress.h"
#include "passwords/LineScanner.h"
#include "passwords/UserWords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TWordList
{
public:
    TWordList() = default; // no lines

    // Reads the file Name whole. Throws Exception naming the file when it cannot be opened or read, when
    // it is not a regular file, when it is 4 GiB or larger, or when memory runs out. OnProgress, when
    // set, is called at once and then on the progress interval.
    static TWordList LoadFromFile(const std::string& Name, const TProgressCallback& OnProgress = {});

    [[nodiscard]] std::size_t Count() const { return m_count; }
    // The list's bytes, breaks included: what a whole scan reads.
    [[nodiscard]] std::size_t Size() const { return m_size; }
    // Line Index (below Count()) without its break; valid while this list lives.
    [[nodiscard]] std::string_view Line(std::size_t Index) const;

    // True when some line has exactly Word's bytes (letter case counts, nothing is trimmed). The lines
    // are compared from the first one on, and the search stops at the first equal line.
    [[nodiscard]] bool Find(std::string_view Word, const TProgressCallback& OnProgress = {}) const;
    // Gives Words every line of the list.
    void OfferLines(TUserWords& Words, const TProgressCallback& OnProgress = {}) const;

private:
    // Lines start at 32-bit offsets; one of every kCheckpointLines is kept.
    using TOffset = std::uint32_t;
    static constexpr std::size_t kCheckpointLines = 64;
    struct TFreeMemory
    {
        void operator()(void* Memory) const noexcept;
    };

    // Scans the lines from the first one on, until the end or, when StopWhenFound, the word.
    TWordListScan Scan(TLineScanner& Scanner, bool StopWhenFound, const TProgressCallback& OnProgress) const;
    // Where the line starting at Start ends: at its break, or at the end of the list.
    [[nodiscard]] std::size_t LineEnd(std::size_t Start) const;

    std::unique_ptr<char[], TFreeMemory> m_bytes;
    std::size_t m_size = 0;
    std::vector<TOffset> m_checkpoints; // the start of lines 0, kCheckpointLines, 2 kCheckpointLines, ...
    std::size_t m_count = 0;
};
