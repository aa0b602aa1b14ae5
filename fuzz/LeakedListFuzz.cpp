// Leaked-password lists on any bytes, read from a scratch file. A file whose every line is in the form
// and whose hashes rise strictly must give each line asked about its count and nothing for a hash next to
// it that no line holds; any other file that passes for a list is refused, or answered only with a
// count that one of its lines gives that hash. Lines are counted by their line feeds either way.
#include "common/Exception.h"
#include "fuzz/FuzzSupport.h"
#include "passwords/LeakedList.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

const TScratchDir& Scratch()
{
    static const TScratchDir dir;
    return dir;
}

// The line as the published form has it, written out from the form's own terms.
std::optional<std::pair<TSha1Digest, std::uint64_t>> Parse(std::string_view Line)
{
    if (Line.size() < 42 || Line.size() > 61 || Line[40] != ':')
        return std::nullopt;
    TSha1Digest digest{};
    for (std::size_t i = 0; i < 40; ++i) {
        const char c = Line[i];
        const int value = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (value < 0)
            return std::nullopt;
        digest[i / 2] = static_cast<std::uint8_t>(digest[i / 2] << 4 | value);
    }
    unsigned __int128 count = 0;
    for (const char c : Line.substr(41)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + static_cast<unsigned>(c - '0');
    }
    if (count > ~std::uint64_t(0))
        return std::nullopt;
    return std::pair{digest, static_cast<std::uint64_t>(count)};
}

TSha1Digest Step(TSha1Digest Digest, int By)
{
    for (std::size_t i = Digest.size(); i-- > 0;) {
        const bool carries = By > 0 ? Digest[i] == 0xff : Digest[i] == 0;
        Digest[i] = static_cast<std::uint8_t>(Digest[i] + By);
        if (!carries)
            break;
    }
    return Digest;
}

// Each answer costs a search: asking about every line of a list of a few hundred lines would hold the
// target to a few inputs a second. So every line of a short list is asked about, and of a longer one
// kAsked lines spread evenly, its first and last among them; the spread's start moves with the input's
// length, so that over a run each line has its turn.
constexpr std::size_t kAsked = 16;

bool Asked(std::size_t Index, std::size_t Lines, std::size_t InputSize)
{
    const std::size_t stride = Lines / kAsked + 1;
    return Index == 0 || Index + 1 == Lines || (Index + InputSize) % stride == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view bytes = AsText(Data, Size);
    const std::string name = Scratch().Write("leaked", bytes);
    std::optional<TLeakedList> list;
    try {
        list = TLeakedList::Open(name);
    } catch (const Exception&) {
        return 0;
    }
    if (!list)
        return 0;

    std::multimap<TSha1Digest, std::uint64_t> lines;
    bool sound = true;
    std::uint64_t feeds = 0;
    std::optional<TSha1Digest> previous;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t feed = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, feed == std::string_view::npos ? feed : feed - start);
        if (feed != std::string_view::npos) {
            ++feeds;
            if (line.ends_with('\r'))
                line.remove_suffix(1);
        }
        const auto parsed = Parse(line);
        sound = sound && parsed && (!previous || *previous < parsed->first);
        if (parsed) {
            lines.emplace(*parsed);
            previous = parsed->first;
        }
        start = feed == std::string_view::npos ? bytes.size() : feed + 1;
    }
    Check(list->CountLines() == feeds + (!bytes.empty() && bytes.back() != '\n'), "lines counted otherwise");

    std::size_t index = 0;
    for (const auto& [digest, count] : lines) {
        if (!Asked(index++, lines.size(), Size))
            continue;
        for (const TSha1Digest& asked : {digest, Step(digest, 1), Step(digest, -1)}) {
            std::optional<std::uint64_t> answer;
            try {
                answer = list->Find(asked).Seen;
            } catch (const Exception&) {
                Check(!sound, "a sound list refused");
                continue;
            }
            const auto [first, last] = lines.equal_range(asked);
            if (sound)
                Check(answer == (first == last ? std::nullopt : std::optional(first->second)),
                      "a sound list answered otherwise than its lines");
            else if (answer)
                Check(std::any_of(first, last, [&](const auto& Line) { return Line.second == *answer; }),
                      "a count that no line gives the hash");
        }
    }
    return 0;
}
