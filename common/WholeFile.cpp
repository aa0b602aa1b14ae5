// WholeFile.cpp: stdio over POSIX descriptors, every result checked; errno carries the reason into the message.
#include "WholeFile.h"

#include "Exception.h"

#include <cerrno>
#include <cstdio>
#include <memory>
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
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(Name.c_str(), "rb"), &std::fclose);
    if (!file)
        Fail("Cannot open file", Name, errno);
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    if (std::ferror(file.get()))
        Fail("Cannot read file", Name, errno);
    return bytes;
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
