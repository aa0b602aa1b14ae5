// XorFile.cpp: slices spread over the processor's threads, every system call checked, errno carried
// into the message.
#include "ciphers/XorFile.h"

#include "ciphers/FileSlices.h"
#include "common/Exception.h"
#include "common/FileDescriptors.h"
#include "common/FileErrorText.h"
#include "common/FileIdentity.h"
#include "common/IntegerText.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using Ciphers::kSliceSize;
using Ciphers::TSlice;
using Ciphers::TSliceWork;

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

// Equal names or one file under two names; a source that is not there. A source that is there but no
// regular file, or that may not be read, is refused by its opening, which says why.
void RefuseXorJob(const std::string& Source, const std::string& Destination)
{
    switch (FileJobRefusal(Source, Destination, kXorNameCheck)) {
    case TFileJobRefusal::SameFile:
        throw Exception("Source and destination are the same file: \"" + Source + "\" and \"" + Destination + "\"");
    case TFileJobRefusal::SourceNotFound:
        if (FileKind(Source) == TFileKind::Missing)
            throw Exception("Source file not found: \"" + Source + "\"");
        break;
    case TFileJobRefusal::None: break;
    }
}

// The copy, slice by slice. The key text is converted when the first slice that holds a byte is read.
class TXorCopy final : public TSliceWork
{
public:
    TXorCopy(TInputStream Source, const std::string& SourceName, int Destination, const std::string& DestinationName,
             const std::string& KeyText)
        : m_source(Source)
        , m_sourceName(SourceName)
        , m_destination(Destination)
        , m_destinationName(DestinationName)
        , m_keyText(KeyText)
    {
    }

    void Read(TSlice& Slice) override
    {
        const std::optional<std::size_t> n = ReadChunk(m_source.Fd, Slice.Data, kSliceSize);
        if (!n)
            ThrowReadError(m_sourceName, errno);
        Slice.Count = *n;
        Slice.Last = *n < kSliceSize;
        m_position += *n;
        if (*n > 0 && !m_key)
            m_key = KeyByte(m_keyText);
    }

    void Transform(TSlice& Slice) override
    {
        if (Slice.Count > 0)
            XorBlock(Slice.Data, Slice.Count, *m_key);
    }

    void Write(TSlice& Slice) override
    {
        if (!WriteChunk(m_destination, Slice.Data, Slice.Count))
            ThrowWriteError(m_destinationName, errno);
        // The last slice's read and this write ran on one thread, so m_position is complete.
        if (Slice.Last && m_position < m_source.SizeAtOpen)
            ThrowFileError("Cannot read file", m_sourceName, kShrankReason);
    }

private:
    TInputStream m_source;
    const std::string& m_sourceName;
    int m_destination;
    const std::string& m_destinationName;
    const std::string& m_keyText;
    std::uint64_t m_position = 0;
    std::optional<std::uint8_t> m_key; // set before any slice with bytes is transformed
};

} // namespace

void XorFile(const std::string& Source, const std::string& Destination, const std::string& KeyText,
             const TProgressCallback& OnProgress)
{
    RefuseXorJob(Source, Destination);
    const TInputFile input = OpenInputOrThrow(Source);
    TOutputFile destination = CreateOutputOrThrow(Destination);
    XorStream(input.Stream(), Source, destination, Destination, KeyText, OnProgress);
}

void XorStream(TInputStream Source, const std::string& SourceName, TOutputFile& Destination,
               const std::string& DestinationName, const std::string& KeyText, const TProgressCallback& OnProgress)
{
    Destination.Reserve(Source.SizeAtOpen);
    TXorCopy copy(Source, SourceName, Destination.Fd(), DestinationName, KeyText);
    Ciphers::RunSlices(copy, Ciphers::TSliceOrder::Independent, 0, Source.SizeAtOpen, OnProgress);
    // Some file systems report a failed write only when the file is closed.
    if (!Destination.Commit())
        ThrowSystemFileError("Cannot close file", DestinationName, errno);
}
