// XorFile.cpp: large blocks through one buffer, every system call checked, errno carried into the message.
#include "ciphers/XorFile.h"

#include "common/ChunkFiles.h"
#include "common/Exception.h"
#include "common/FileError.h"
#include "common/IntegerText.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

// Few system calls per file, yet the block stays in the cache between its read, XOR and write.
constexpr std::size_t kCopySize = 256 * 1024;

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

std::string RefusalMessage(TFileJobRefusal Refusal, const std::string& Source, const std::string& Destination)
{
    if (Refusal == TFileJobRefusal::SourceNotFound)
        return "Source file not found: \"" + Source + "\"";
    return "Source and destination are the same file: \"" + Source + "\" and \"" + Destination + "\"";
}

} // namespace

void XorFile(const std::string& Source, const std::string& Destination, const std::string& KeyText,
             const TKeepAlive& KeepAlive)
{
    if (const TFileJobRefusal refusal = FileJobRefusal(Source, Destination, kXorNameCheck);
        refusal != TFileJobRefusal::None)
        throw Exception(RefusalMessage(refusal, Source, Destination));
    const TInputFile input = OpenInputOrThrow(Source);
    TOutputFile destination = CreateOutputOrThrow(Destination);
    XorStream(input.Stream(), Source, destination, Destination, KeyText, KeepAlive);
}

void XorStream(TInputStream Source, const std::string& SourceName, TOutputFile& Destination,
               const std::string& DestinationName, const std::string& KeyText, const TKeepAlive& KeepAlive)
{
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kCopySize);
    TKeepAliveClock keepAlive(KeepAlive);
    std::optional<std::uint8_t> key;
    std::uint64_t position = 0;
    for (;;) {
        const std::optional<std::size_t> n = ReadChunk(Source.Fd, buffer.get(), kCopySize);
        if (!n)
            ThrowSystemFileError("Cannot read file", SourceName, errno);
        if (*n == 0)
            break;
        position += *n;
        if (!key)
            key = KeyByte(KeyText);
        XorBlock(buffer.get(), *n, *key);
        if (!WriteChunk(Destination.Fd(), buffer.get(), *n))
            ThrowSystemFileError("Cannot write file", DestinationName, errno);
        keepAlive.Tick();
    }
    if (position < Source.SizeAtOpen)
        ThrowFileError("Cannot read file", SourceName, kShrankReason);
    // Some file systems report a failed write only when the file is closed.
    if (!Destination.Commit())
        ThrowSystemFileError("Cannot close file", DestinationName, errno);
}
