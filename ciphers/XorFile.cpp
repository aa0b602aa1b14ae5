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
    const TInputFile input = OpenInputFile(Source);
    if (!input.Handle.IsOpen())
        ThrowFileError("Cannot open file", Source, input.Failure);
    const TFileHandle& source = input.Handle;
    TFileHandle destination = CreateForWriting(Destination);
    if (!destination.IsOpen())
        ThrowSystemFileError("Cannot create file", Destination, errno);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kCopySize);
    TKeepAliveClock keepAlive(KeepAlive);
    std::optional<std::uint8_t> key;
    for (;;) {
        const std::optional<std::size_t> n = ReadChunk(source, buffer.get(), kCopySize);
        if (!n)
            ThrowSystemFileError("Cannot read file", Source, errno);
        if (*n == 0)
            break;
        if (!key)
            key = KeyByte(KeyText);
        XorBlock(buffer.get(), *n, *key);
        errno = 0; // a write that stops short without an error sets none
        if (!WriteChunk(destination, buffer.get(), *n))
            ThrowSystemFileError("Cannot write file", Destination, errno);
        keepAlive.Tick();
    }
    // Some file systems report a failed write only here.
    if (!destination.Close())
        ThrowSystemFileError("Cannot close file", Destination, errno);
}
