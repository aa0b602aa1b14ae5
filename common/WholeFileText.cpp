// WholeFileText.cpp: whole files through the checked chunk I/O; errno carries the reason into the message.
#include "common/WholeFileText.h"

#include "common/FileDescriptors.h"
#include "common/FileErrorText.h"

#include <cerrno>
#include <cstdint>
#include <optional>

std::string ReadWholeFile(const std::string& Name)
{
    const TInputFile file = OpenInputOrThrow(Name);
    std::string bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const std::optional<std::size_t> got = ReadChunk(file.Handle.Fd(), buffer, sizeof buffer);
        if (!got)
            ThrowSystemFileError("Cannot read file", Name, errno);
        if (*got == 0)
            return bytes;
        bytes.append(reinterpret_cast<const char*>(buffer), *got);
    }
}

void WriteWholeFile(const std::string& Name, std::string_view Bytes, TNewFileAccess Access)
{
    TOutputFile file = CreateOutputOrThrow(Name, Access);
    if (!WriteChunk(file.Fd(), reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()))
        ThrowSystemFileError("Cannot write file", Name, errno);
    if (!file.Commit())
        ThrowSystemFileError("Cannot write file", Name, errno);
}

std::string DropTrailingLineBreak(std::string Text)
{
    Text.resize(LengthWithoutTrailingLineBreak(Text));
    return Text;
}

std::size_t LengthWithoutTrailingLineBreak(std::string_view Text)
{
    if (!Text.ends_with('\n'))
        return Text.size();
    return Text.size() - (Text.ends_with("\r\n") ? 2 : 1);
}
