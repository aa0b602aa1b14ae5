// CommandLineFiles.cpp: standard descriptors for "-", files otherwise.
#include "cli/CommandLineFiles.h"

#include "common/Exception.h"
#include "common/FileErrorText.h"
#include "common/FileIdentity.h"
#include "common/WholeFileText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>

namespace {

// Whether standard output is a regular file that Input names or that standard input reads. Only a
// regular file can be both, as cat sees it: a terminal or /dev/null written is never an input's bytes.
bool StandardOutputReaches(const std::string& Input, const TCliContext& Io)
{
    // Each stat buffer is zeroed so that no field is read uninitialised, although only those
    // filled by a successful fstat are compared.
    struct stat out = {}, in = {};
    // If fstat fails on standard output (for example because it is closed), or if it reaches
    // anything but a regular file (a pipe, terminal or device), nothing is refused.
    if (::fstat(Io.OutFd, &out) != 0 || !S_ISREG(out.st_mode))
        return false;
    // A named input is compared with what standard output's descriptor reaches, by identity rather
    // than by spelling, so another path to the same file still counts as the same.
    if (Input != "-")
        return SameFileAsDescriptor(Input, Io.OutFd);
    // For "-", both descriptors must show the same device and inode; if fstat fails on standard
    // input, the two are taken as different.
    return ::fstat(Io.InFd, &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

// Name, or "-" when it is one of the system's names of descriptor Fd.
std::string StandardStreamAs(std::string Name, const char* Device, int Fd)
{
    // The comparison is by exact string. With Fd 1 and "/dev/stdout", the names "/dev/stdout",
    // "/dev/fd/1" and "/proc/self/fd/1" give "-", while "/dev/fd/01" or "./dev/stdout" stay as
    // they are.
    const std::string descriptor = std::to_string(Fd);
    if (Name == Device || Name == "/dev/fd/" + descriptor || Name == "/proc/self/fd/" + descriptor)
        return "-";
    return Name;
}

} // namespace

std::string InputArgument(std::string Name)
{
    return StandardStreamAs(std::move(Name), "/dev/stdin", 0);
}

std::string OutputArgument(std::string Name)
{
    return StandardStreamAs(std::move(Name), "/dev/stdout", 1);
}

TNamedInput OpenNamedInput(const std::string& Name, const TCliContext& Io, TInputKinds Kinds)
{
    // For "-", File is left unopened and the stream reads Io.InFd directly.
    if (Name == "-")
        return {TInputFile{}, TInputStream{Io.InFd, 0}};
    // OpenInputOrThrow throws when the open fails, so file is open from here on. Its stream is
    // copied out before file is moved into the result.
    TInputFile file = OpenInputOrThrow(Name, Kinds);
    const TInputStream stream = file.Stream();
    return {std::move(file), stream};
}

TOutputFile OpenNamedOutput(const std::string& Name, const TCliContext& Io, TNewFileAccess Access)
{
    if (Name != "-")
        return CreateOutputOrThrow(Name, Access);
    // Io.Out buffers its text, while TOutputFile writes straight to OutFd. Without the flush,
    // those direct writes would overtake text still held in the buffer.
    Io.Out.flush(); // what was printed comes first
    return TOutputFile::OnDescriptor(Io.OutFd);
}

std::string ReadNamedFile(const std::string& Name, const TCliContext& Io, std::size_t AtMost)
{
    const TNamedInput input = OpenNamedInput(Name, Io);
    std::string bytes;
    // The 64 KiB stack buffer bounds each read, whatever AtMost is.
    std::uint8_t buffer[65536];
    while (bytes.size() < AtMost) {
        // Each request is capped by the room left. For AtMost 100000, the first read asks for
        // 65536 bytes and the next for 34464. With the default npos, reading continues until end
        // of input.
        const std::size_t want = std::min(sizeof buffer, AtMost - bytes.size());
        const std::optional<std::size_t> got = ReadChunk(input.Stream.Fd, buffer, want);
        if (!got)
            ThrowReadError(Name, errno);
        // A read of zero bytes is end of input, so a file shorter than AtMost stops the loop
        // early.
        if (*got == 0)
            break;
        bytes.append(reinterpret_cast<const char*>(buffer), *got);
    }
    return bytes;
}

void RefuseFifoInput(const std::string& Name)
{
    struct stat st = {};
    // "-" is never refused. stat follows links, so a link to a FIFO is refused too. If stat fails,
    // the name passes here and its opening reports the failure.
    if (Name != "-" && ::stat(Name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
        throw Exception("INPUT \"" + Name + "\" is a FIFO: a named INPUT is read as a regular file, whose size is " +
                        "known before it is read; give a stream as standard input (-)");
}

TSecretBytes ReadKeyFile(const std::string& Name, const TCliContext& Io, std::size_t AtMost)
{
    // Unlike the default, a FIFO is accepted here.
    const TNamedInput input = OpenNamedInput(Name, Io, TInputKinds::RegularFilesAndFifos);
    TSecretBytes bytes(AtMost, '\0');
    // The key comes from a single ReadChunk of at most AtMost bytes, written into the buffer that
    // is later wiped.
    const std::optional<std::size_t> got =
        ReadChunk(input.Stream.Fd, reinterpret_cast<std::uint8_t*>(bytes.data()), AtMost);
    if (!got)
        ThrowReadError(Name, errno);
    // The buffer is shrunk to the bytes actually read, less one trailing line break. For example,
    // "key\n" read as 4 bytes keeps 3.
    bytes.resize(LengthWithoutTrailingLineBreak(std::string_view(bytes).substr(0, *got)));
    return bytes;
}

void WriteNamedFile(const std::string& Name, std::string_view Bytes, const TCliContext& Io, TNewFileAccess Access)
{
    TOutputFile output = OpenNamedOutput(Name, Io, Access);
    // Commit runs only after the whole write succeeds, because || stops at the first failure. A
    // failed write therefore leaves the output uncommitted, and either failure throws with errno's
    // reason.
    if (!WriteChunk(output.Fd(), reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()) || !output.Commit())
        ThrowWriteError(Name, errno);
}

void RefuseClosedStandardStreams(std::initializer_list<std::string_view> Inputs,
                                 std::initializer_list<std::string_view> Outputs, const TCliContext& Io)
{
    // fcntl F_GETFD fails only when the descriptor is not open. It is consulted only when "-" is
    // among the names, so a closed standard stream that no argument uses is never refused.
    const auto refuseClosed = [](std::initializer_list<std::string_view> Names, int Fd, const char* Stream) {
        if (std::ranges::find(Names, "-") != Names.end() && ::fcntl(Fd, F_GETFD) == -1)
            throw Exception(Stream, SystemReason(errno));
    };
    refuseClosed(Inputs, Io.InFd, kStandardInput);
    refuseClosed(Outputs, Io.OutFd, kStandardOutput);
}

void RefuseOutputThatIs(const std::string& Output, const std::string& Input, const TCliContext& Io, const char* What)
{
    // There are three cases. An Output of "-" checks what standard output reaches. An Input of "-"
    // compares the Output path with standard input's descriptor. Otherwise the two names are
    // compared with SameDestination.
    const bool same = Output == "-"  ? StandardOutputReaches(Input, Io)
                      : Input == "-" ? SameFileAsDescriptor(Output, Io.InFd)
                                     : SameDestination(Output, Input);
    if (same)
        throw TUsageError(std::string(Output == "-" ? kStandardOutput : "OUTPUT") + " is the same file as " + What +
                          (Input == "-" ? std::string(" (read from standard input)") : std::string()));
}
