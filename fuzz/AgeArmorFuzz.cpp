// The armor reader on any bytes that begin as armor: it is refused only with the engine's own error,
// and armor it takes is canonical: the bytes it gave, armored again, are the same text but for the
// whitespace around the block, CRLF line ends and a last line break.
#include "agefile/AgeFile.h"
#include "agefile/AgeStreams.h"
#include "fuzz/FuzzSupport.h"

#include <sys/mman.h>

namespace {

// What the reader may leave out of its comparison.
std::string Normalised(std::string_view Text)
{
    while (!Text.empty() && std::string_view(" \t\r\n").find(Text.front()) != std::string_view::npos)
        Text.remove_prefix(1);
    while (!Text.empty() && std::string_view(" \t\r\n").find(Text.back()) != std::string_view::npos)
        Text.remove_suffix(1);
    std::string text;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (!(Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n'))
            text += Text[i];
    return text + '\n';
}

int Staged(std::string_view Bytes)
{
    const int fd = ::memfd_create("age-armor", 0);
    Check(fd >= 0 && ::write(fd, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size()),
          "cannot stage the input");
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // Most inputs begin as armor, so the fuzzer spends its time inside it.
    const std::string text = (Size > 0 && Data[0] == '!' ? "" : "-----BEGIN AGE ENCRYPTED FILE-----\n") +
                             std::string(AsText(Data, Size).substr(Size > 0 && Data[0] == '!'));
    if (Age::AgeKindOf(text) != Age::TAgeKind::Armored)
        return 0;
    const int in = Staged(text);
    std::string decoded;
    try {
        Age::TAgeInput input({in, text.size()}, "input");
        std::uint8_t buffer[1000];
        for (std::size_t n; (n = input.Read(buffer, sizeof buffer)) > 0;)
            decoded.append(reinterpret_cast<const char*>(buffer), n);
    } catch (const Age::EAgeError&) {
        ::close(in);
        return 0;
    }
    ::close(in);

    const int out = ::memfd_create("age-armor-out", 0);
    const std::string name = "output";
    Age::TAgeOutput output(out, name, true);
    output.Write(reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size());
    output.Finish();
    std::string again(static_cast<std::size_t>(::lseek(out, 0, SEEK_END)), '\0');
    Check(::pread(out, again.data(), again.size(), 0) == static_cast<ssize_t>(again.size()), "cannot read back");
    ::close(out);
    Check(again == Normalised(text), "armor taken that is not written so");
    return 0;
}
