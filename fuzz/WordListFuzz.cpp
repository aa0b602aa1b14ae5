// The dictionary loader on any bytes, read from a scratch file: its lines must be those of a plain
// split at CR LF, lone CR and lone LF (a break at the very end adds no empty line), and Find must
// answer for each line, and for words next to them, exactly whether the split holds that word. The
// streamed scan, in blocks of a size the input picks, must count and answer alike.
#include "common/Exception.h"
#include "common/FileDescriptors.h"
#include "fuzz/FuzzSupport.h"
#include "passwords/LineScanner.h"
#include "passwords/WordList.h"

#include <set>
#include <vector>

namespace {

std::vector<std::string_view> SplitLines(std::string_view Bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < Bytes.size()) {
        const std::size_t end = std::min(Bytes.find_first_of("\r\n", start), Bytes.size());
        lines.push_back(Bytes.substr(start, end - start));
        std::size_t next = end;
        if (next < Bytes.size())
            next += Bytes.substr(next, 2) == "\r\n" ? 2 : 1;
        start = next;
    }
    return lines;
}

const TScratchDir& Scratch()
{
    static const TScratchDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view bytes = AsText(Data, Size);
    const std::string name = Scratch().Write("words", bytes);
    const TWordList list = TWordList::LoadFromFile(name);
    const std::size_t block = Size > 0 ? 1 + Data[0] % 67 : 1;
    const auto streamed = [&](std::string_view Word) {
        const TInputFile file = OpenInputFile(name);
        const TWordListScan scan = ScanWordList(file.Handle.Fd(), name, Word, {}, block);
        Check(scan.Lines == list.Count(), "the streamed scan counts otherwise");
        return scan.Found;
    };
    const std::vector<std::string_view> lines = SplitLines(bytes);
    Check(list.Count() == lines.size(), "line count differs from a plain split");
    for (std::size_t i = 0; i < lines.size(); ++i)
        Check(list.Line(i) == lines[i], "a line differs from the plain split's");

    const std::set<std::string_view> words(lines.begin(), lines.end());
    for (const std::string_view line : words) {
        Check(list.Find(line), "a line of the list not found");
        Check(streamed(line), "a line of the list not found by the streamed scan");
        // The same word cut short, or carried on by a byte, is found only if it is a line itself.
        const std::string longer = std::string(line) + std::string(line.substr(0, 1)) + "\n";
        for (const std::string_view near :
             {line.substr(0, line.size() / 2), std::string_view(longer).substr(0, line.size() + 1),
              std::string_view(longer)})
            Check(list.Find(near) == words.contains(near) && streamed(near) == words.contains(near),
                  "Find answers otherwise than the plain split");
    }
    Check(!list.Find("\n") && !list.Find("\r"), "a break found as a word");
    return 0;
}
