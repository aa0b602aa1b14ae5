// WholeFile.cpp: whole files through the checked chunk I/O; errno carries the reason into the message.
#include "WholeFile.h"

#include "ChunkFiles.h"
#include "Exception.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

namespace {

// A failed call that left errno at 0 is still a failure: it is reported as an I/O error.
[[noreturn]] void Fail(const char* What, const std::string& Name, int Error)
{
    throw Exception(std::string(What) + " \"" + Name + "\": " + std::generic_category().message(Error ? Error : EIO));
}

} // namespace

std::string ReadWholeFile(const std::string& Name)
{
    const TInputFile file = OpenInputFile(Name);
    if (!file.Handle.IsOpen())
        throw Exception("Cannot open file \"" + Name + "\": " + file.Failure);
    std::string bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const std::optional<std::size_t> got = ReadChunk(file.Handle, buffer, sizeof buffer);
        if (!got)
            Fail("Cannot read file", Name, errno);
        if (*got == 0)
            return bytes;
        bytes.append(reinterpret_cast<const char*>(buffer), *got);
    }
}

void WriteWholeFile(const std::string& Name, std::string_view Bytes, TNewFileAccess Access)
{
    TFileHandle file = CreateForWriting(Name, Access == TNewFileAccess::OwnerOnly ? 0600 : 0666);
    if (!file.IsOpen())
        Fail("Cannot create file", Name, errno);
    errno = 0; // a write that stops short without an error sets none
    if (!WriteChunk(file, reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()))
        Fail("Cannot write file", Name, errno);
    // Some file systems report a failed write only here.
    if (!file.Close())
        Fail("Cannot write file", Name, errno);
}
