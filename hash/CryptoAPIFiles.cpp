// CryptoAPIFiles.cpp: hashing files, read in large blocks and never loaded whole.
#include "common/FileDescriptors.h"
#include "common/Progress.h"
#include "hash/CryptoAPI.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// A file opened for positioned reads, with the size its own descriptor gives. Only a regular file
// opens: a directory has no bytes to give, and a FIFO would wait for a writer.
class TReadFile
{
public:
    explicit TReadFile(const std::string& FileName) : m_file(OpenInputFile(FileName)) {}

    bool IsReadable() const { return m_file.Handle.IsOpen(); }
    std::uint64_t Size() const { return m_file.Size; }
    TInputStream Stream() const { return m_file.Stream(); }
    // Bytes read at Offset, 0 at the end of the file, -1 on an error.
    ssize_t ReadAt(std::uint8_t* Buffer, std::size_t Count, std::uint64_t Offset) const
    {
        const std::optional<std::size_t> n = ReadChunkAt(m_file.Handle.Fd(), Buffer, Count, Offset);
        return n ? static_cast<ssize_t>(*n) : -1;
    }

private:
    TInputFile m_file;
};

// Feeds bytes Start up to End of an open file into a started context; without End, every byte from
// Start to the file's end, whatever its size says. On failure errno holds the read error, or 0 when
// the file ended before End, or shrank while it was read to its end.
bool HashOpenRange(THashContext* Context, const TReadFile& File, std::uint64_t Start, std::optional<std::uint64_t> End,
                   TProgressClock& OnProgress)
{
    if ((End && Start > *End) || End.value_or(Start) > static_cast<std::uint64_t>(LLONG_MAX))
        return false;
    // No larger than the range or the file: a small file costs no large allocation.
    const std::uint64_t least = End ? 1 : kHashLeastRead;
    const auto bufferSize =
        static_cast<std::size_t>(std::clamp<std::uint64_t>(End.value_or(File.Size()) - Start, least, kHashReadSize));
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize);
    for (std::uint64_t offset = Start; !End || offset < *End;) {
        const std::size_t want =
            End ? static_cast<std::size_t>(std::min<std::uint64_t>(bufferSize, *End - offset)) : bufferSize;
        const ssize_t got = File.ReadAt(buffer.get(), want, offset);
        if (got < 0)
            return false;
        if (got == 0) {
            errno = 0; // not a failed read: the file ended before the range, or shrank
            return !End && !ShrankWhileRead(File.Stream(), offset);
        }
        if (HashUpdate(Context, buffer.get(), static_cast<std::uint32_t>(got)) != HASH_NOERROR)
            return false;
        offset += static_cast<std::uint64_t>(got);
        OnProgress.Tick(offset - Start);
    }
    return true;
}

// The common end of HashFile and HashFileContext: the whole file, to its end.
int HashWholeFile(THashContext& Context, const TReadFile& File, std::string& Digest,
                  const TProgressCallback& OnProgress)
{
    TProgressClock progressClock(OnProgress, File.Size());
    if (!HashOpenRange(&Context, File, 0, std::nullopt, progressClock)) {
        const int error = errno;
        Context.State.reset(); // given up without HashFinal: no partial digest
        errno = error;
        return HASH_FILEREADERROR;
    }
    return HashFinal(&Context, Digest);
}

} // namespace

std::uint64_t GetFileSizeByName(const std::string& FileName)
{
    const TReadFile file(FileName);
    return file.IsReadable() ? file.Size() : kFileSizeUnknown;
}

bool HashFileRange(THashContext* Context, const std::string& FileName, std::uint64_t Start, std::uint64_t End,
                   const TProgressCallback& OnProgress)
{
    TProgressClock progressClock(OnProgress, End > Start ? End - Start : 0);
    const TReadFile file(FileName);
    return file.IsReadable() && HashOpenRange(Context, file, Start, End, progressClock);
}

int HashFile(std::uint32_t HashType, const std::string& FileName, std::string& Digest,
             const TProgressCallback& OnProgress)
{
    // A file that cannot be opened is reported before an unknown type.
    const TReadFile file(FileName);
    if (!file.IsReadable())
        return HASH_FILEOPENERROR;
    THashContext context;
    if (const int code = HashInit(&context, HashType); code != HASH_NOERROR)
        return code;
    return HashWholeFile(context, file, Digest, OnProgress);
}

int HashFileContext(THashContext* Context, const std::string& FileName, std::string& Digest,
                    const TProgressCallback& OnProgress)
{
    if (!Context)
        return HASH_NILCONTEXT;
    const TReadFile file(FileName);
    if (!file.IsReadable()) {
        Context->State.reset();
        return HASH_FILEOPENERROR;
    }
    return HashWholeFile(*Context, file, Digest, OnProgress);
}
