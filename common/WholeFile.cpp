// WholeFile.cpp: whole files through the checked chunk I/O; errno carries the reason into the message.
#include "common/WholeFile.h"

#include "common/ChunkFiles.h"
#include "common/FileError.h"

#include <cerrno>
#include <cstdint>
#include <optional>

std::string ReadWholeFile(const std::string& Name)
{
    const TInputFile file = OpenInputFile(Name);
    if (!file.Handle.IsOpen())
        ThrowFileError("Cannot open file", Name, file.Failure);
    std::string bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const std::optional<std::size_t> got = ReadChunk(file.Handle, buffer, sizeof buffer);
        if (!got)
            ThrowSystemFileError("Cannot read file", Name, errno);
        if (*got == 0)
            return bytes;
        bytes.append(reinterpret_cast<const char*>(buffer), *got);
    }
}

void WriteWholeFile(const std::string& Name, std::string_view Bytes, TNewFileAccess Access)
{
    TFileHandle file = CreateForWriting(Name, Access == TNewFileAccess::OwnerOnly ? 0600 : 0666);
    if (!file.IsOpen())
        ThrowSystemFileError("Cannot create file", Name, errno);
    errno = 0; // a write that stops short without an error sets none
    if (!WriteChunk(file, reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()))
        ThrowSystemFileError("Cannot write file", Name, errno);
    // Some file systems report a failed write only here.
    if (!file.Close())
        ThrowSystemFileError("Cannot write file", Name, errno);
}
