// The strength estimate on any bytes: the first byte picks the password's length, the next bytes are
// the password and the rest a word list. The words the list gives, in memory or streamed in blocks
// of a size the input picks, must be exactly the password's own pieces that a line equals letter case
// aside, in the order of the lines; the estimate of any password with them must be a finite number
// of bits with the level that number gives.
#include "common/Cp1251.h"
#include "common/FileDescriptors.h"
#include "fuzz/FuzzSupport.h"
#include "passwords/LineScanner.h"
#include "passwords/StrengthEstimate.h"
#include "passwords/WordList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const TScratchDir& Scratch()
{
    static const TScratchDir dir;
    return dir;
}

std::string Folded(std::string_view Text)
{
    std::string folded(Text);
    for (char& c : folded)
        c = static_cast<char>(Cp1251Lower(static_cast<unsigned char>(c)));
    return folded;
}

// The words by their definition, line after line of a plain split.
std::vector<std::string> ExpectedWords(std::string_view Password, std::string_view List)
{
    const std::string_view searched = Password.substr(0, std::min<std::size_t>(Password.size(), 128));
    std::vector<std::string> words, taken;
    std::size_t start = 0;
    while (start < List.size()) {
        const std::size_t end = std::min(List.find_first_of("\r\n", start), List.size());
        const std::string line = Folded(List.substr(start, end - start));
        start = end < List.size() ? end + (List.substr(end, 2) == "\r\n" ? 2 : 1) : end;
        if (line.size() < 3 || line.size() > searched.size() ||
            std::find(taken.begin(), taken.end(), line) != taken.end())
            continue;
        bool inside = false;
        for (std::size_t at = 0; at + line.size() <= searched.size(); ++at) {
            const std::string piece(searched.substr(at, line.size()));
            if (Folded(piece) != line)
                continue;
            inside = true;
            if (std::find(words.begin(), words.end(), piece) == words.end())
                words.push_back(piece);
        }
        if (inside)
            taken.push_back(line);
    }
    return words;
}

std::vector<std::string> Plain(const std::vector<TSecretBytes>& Words)
{
    return std::vector<std::string>(Words.begin(), Words.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 2)
        return 0;
    const std::string_view bytes = AsText(Data + 2, Size - 2);
    const std::string_view password = bytes.substr(0, std::min<std::size_t>(Data[0] % 160, bytes.size()));
    const std::string_view list = bytes.substr(password.size());
    const std::string name = Scratch().Write("words", list);

    TUserWords inMemory{password};
    TWordList::LoadFromFile(name).OfferLines(inMemory);
    Check(Plain(inMemory.Words()) == ExpectedWords(password, list), "the list's words differ from their definition");
    TUserWords streamed{password};
    const TInputFile file = OpenInputFile(name);
    ScanWordList(file.Handle.Fd(), name, password, {}, 1 + Data[1] % 67, &streamed);
    Check(Plain(streamed.Words()) == Plain(inMemory.Words()), "the streamed scan gives other words");

    const TStrengthEstimate estimate = EstimateStrength(password, inMemory.Words());
    Check(std::isfinite(estimate.Bits) && estimate.Bits >= 0, "the estimate is no finite number of bits");
    Check(estimate.Level == StrengthLevel(estimate.Bits), "the level is not the one of the bits");
    Check(!StrengthText(estimate).empty(), "the estimate reads as nothing");
    return 0;
}
