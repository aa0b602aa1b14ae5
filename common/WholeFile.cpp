// WholeFile.cpp: stdio over POSIX descriptors, every result checked; errno carries the reason into the message.
#include "WholeFile.h"

#include "ChunkFiles.h"
#include "Exception.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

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
    const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          Access == TNewFileAccess::OwnerOnly ? 0600 : 0666);
    if (fd < 0)
        Fail("Cannot create file", Name, errno);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        Fail("Cannot create file", Name, error);
    }
    const bool written = std::fwrite(Bytes.data(), 1, Bytes.size(), file) == Bytes.size();
    const int writeError = errno;
    // fclose flushes the buffer: a full disk often shows only here.
    if (std::fclose(file) != 0 || !written)
        Fail("Cannot write file", Name, written ? errno : writeError);
}
