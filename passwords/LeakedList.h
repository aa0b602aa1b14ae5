#pragma once
// A published list of leaked passwords by hash: lines "SHA1HEX:COUNT" (40 hexadecimal digits in either
// case, a colon, how often the password was seen in leaks), ended by LF or CR LF, sorted by hash. Such
// a list runs to tens of gigabytes, so nothing of it is loaded: a hash is found by binary search with
// positioned reads, and every line a probe reads is checked against its neighbours, so a list that is
// out of order or damaged where the search goes is refused, never answered wrongly.
#include "common/FileDescriptors.h"
#include "common/Progress.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

using TSha1Digest = std::array<std::uint8_t, 20>;

// What a search of the list answers.
struct TLeakedAnswer
{
    std::optional<std::uint64_t> Seen; // how often; nothing when the list does not hold the password
    // Where the line of the hash starts or, when absent, where it would: the start of the first line
    // of a larger hash, Size() past the last line. A view scrolls there.
    std::uint64_t LineStart = 0;
};

class TLeakedList
{
public:
    // The list in the file Name when its first line is in the format; nothing for any other file, which
    // is an ordinary word list. Throws Exception naming the file when it cannot be opened or read,
    // naming the line when one of its first lines breaks the format or the order, and naming the form
    // when the first line is a hash of another length and a count (an NTLM list, a range file of
    // SHA-1 suffixes), which searched as words would never find a password.
    static std::optional<TLeakedList> Open(const std::string& Name);

    // How often the password whose SHA-1 is Digest was seen, and where its line is.
    // Throws Exception naming the line when a line the search reads breaks the format or the order.
    // Finding that line's number means counting the lines before it: OnProgress ticks meanwhile.
    [[nodiscard]] TLeakedAnswer Find(const TSha1Digest& Digest, const TProgressCallback& OnProgress = {}) const;
    // The same for a password of Windows-1251 bytes, by its SHA-1 over those bytes and, when they
    // differ, over its UTF-8 bytes (the lists are made from UTF-8 text); both counts add up. The line
    // is the first found, or where the Windows-1251 form would be.
    [[nodiscard]] TLeakedAnswer FindPassword(std::string_view Password, const TProgressCallback& OnProgress = {}) const;

    // The number of lines as a word list counts them: every line feed ends one, and a last line without
    // it counts too. Blocks at memory speed; OnProgress is told the bytes counted of Size().
    [[nodiscard]] std::uint64_t CountLines(const TProgressCallback& OnProgress = {}) const;

    // Calls OnLine with at most Count lines (without their breaks), from the first one that starts at
    // or after Offset: the rows a view has in sight. Throws Exception when the file cannot be read.
    void ForLinesFrom(std::uint64_t Offset, std::size_t Count,
                      const std::function<void(std::string_view)>& OnLine) const;

    [[nodiscard]] std::uint64_t Size() const { return m_size; }

private:
    TLeakedList(TFileHandle File, std::string Name, std::uint64_t Size);

    // Bytes At and on, up to Count of them (fewer only at the end of the file).
    std::size_t ReadAt(std::uint64_t At, char* Buffer, std::size_t Count) const;
    // Throws the refusal of the line holding byte At, numbered by counting the lines before it.
    [[noreturn]] void Refuse(std::uint64_t At, const char* What, const TProgressCallback& OnProgress) const;

    TFileHandle m_file;
    std::string m_name;
    std::uint64_t m_size;
};
