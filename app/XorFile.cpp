// XorFile.cpp: large blocks through one buffer, every system call checked, errno carried into the message.
#include "XorFile.h"

#include "Exception.h"
#include "Files.h"
#include "IntegerText.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// Few system calls per file, yet the block stays in the cache between its read, XOR and write.
constexpr std::size_t kBlockSize = 256 * 1024;

// A failed call that left errno at 0 is still a failure: it is reported as an I/O error.
[[noreturn]] void Fail(const char* What, const std::string& Name, int Error)
{
    throw Exception(std::string(What) + " \"" + Name + "\": " + std::generic_category().message(Error ? Error : EIO));
}

// An open file that names itself in its errors and is closed on every way out.
class TOpenFile
{
public:
    TOpenFile(const std::string& Name, int Flags, const char* Failure) : m_name(Name)
    {
        m_fd = ::open(Name.c_str(), Flags | O_CLOEXEC, 0666);
        if (m_fd < 0)
            Fail(Failure, Name, errno);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    ~TOpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Up to Count bytes; 0 at the end of the file.
    std::size_t Read(std::uint8_t* Buffer, std::size_t Count)
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, Buffer, Count);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                Fail("Cannot read file", m_name, errno);
        }
    }

    // All Count bytes, or an error: a full disk shows as a short or failed write.
    void Write(const std::uint8_t* Buffer, std::size_t Count)
    {
        while (Count > 0) {
            const ssize_t put = ::write(m_fd, Buffer, Count);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                Fail("Cannot write file", m_name, put < 0 ? errno : ENOSPC);
            Buffer += put;
            Count -= static_cast<std::size_t>(put);
        }
    }

    // Some file systems report a failed write only here.
    void Close()
    {
        if (::close(std::exchange(m_fd, -1)) != 0)
            Fail("Cannot close file", m_name, errno);
    }

private:
    std::string m_name;
    int m_fd = -1;
};

std::uint8_t KeyByte(const std::string& KeyText)
{
    return static_cast<std::uint8_t>(StrToInt(KeyText)); // the lowest 8 bits of the two's complement
}

// Whole lanes of a fixed width first: a loop of known length is one the compiler turns into vector code.
void XorBlock(std::uint8_t* Buffer, std::size_t Count, std::uint8_t Key)
{
    constexpr std::size_t kLane = 64;
    std::size_t i = 0;
    for (; i + kLane <= Count; i += kLane)
        for (std::size_t j = 0; j < kLane; ++j)
            Buffer[i + j] ^= Key;
    for (; i < Count; ++i)
        Buffer[i] ^= Key;
}

std::string RefusalMessage(TXorRefusal Refusal, const std::string& Source, const std::string& Destination)
{
    if (Refusal == TXorRefusal::SourceNotFound)
        return "Source file not found: \"" + Source + "\"";
    return "Source and destination are the same file: \"" + Source + "\" and \"" + Destination + "\"";
}

} // namespace

TXorRefusal XorRefusal(const std::string& Source, const std::string& Destination)
{
    if (Source == Destination)
        return TXorRefusal::SameFile;
    if (!FileExists(Source))
        return TXorRefusal::SourceNotFound;
    // Creating the destination would empty a source reached under another name.
    if (SameFile(Source, Destination))
        return TXorRefusal::SameFile;
    return TXorRefusal::None;
}

void XorFile(const std::string& Source, const std::string& Destination, const std::string& KeyText,
             const TKeepAlive& KeepAlive)
{
    if (const TXorRefusal refusal = XorRefusal(Source, Destination); refusal != TXorRefusal::None)
        throw Exception(RefusalMessage(refusal, Source, Destination));
    TOpenFile source(Source, O_RDONLY, "Cannot open file");
    TOpenFile destination(Destination, O_WRONLY | O_CREAT | O_TRUNC, "Cannot create file");
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);
    TKeepAliveClock keepAlive(KeepAlive);
    std::optional<std::uint8_t> key;
    while (const std::size_t n = source.Read(buffer.get(), kBlockSize)) {
        if (!key)
            key = KeyByte(KeyText);
        XorBlock(buffer.get(), n, *key);
        destination.Write(buffer.get(), n);
        keepAlive.Tick();
    }
    source.Close();
    destination.Close();
}
