#pragma once
// Files named on the command line: "-" is standard input or output, any other name a file. Every
// output is whole or absent (TOutputFile); what is read through "-" is compared by identity with
// the outputs exactly as a named file is. Failures throw Exception naming the file and the reason.
#include "cli/Cli.h"
#include "common/AtomicOutput.h"
#include "common/FileDescriptors.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// How a message names "-".
inline constexpr const char* kStandardInput = "standard input";
inline constexpr const char* kStandardOutput = "standard output";

// A file argument as the commands take it: the system's names of standard input (/dev/stdin,
// /dev/fd/0) are "-" for an input, and those of standard output (/dev/stdout, /dev/fd/1) for an
// output. Opened by name they would reach what the descriptor reaches: a pipe, which no file may
// replace, or a file that would be replaced rather than written.
std::string InputArgument(std::string Name);
std::string OutputArgument(std::string Name);

// An input named on the command line, open for streaming; the file is closed with it. Kinds says
// whether a FIFO is taken besides regular files.
struct TNamedInput
{
    TInputFile File;     // not open for "-"
    TInputStream Stream; // what to read: the file, or standard input
};
TNamedInput OpenNamedInput(const std::string& Name, const TCliContext& Io,
                           TInputKinds Kinds = TInputKinds::RegularFiles);
// Refuses, with the reason and the way out, a named INPUT that is a FIFO (a shell's <(...) gives one).
void RefuseFifoInput(const std::string& Name);
// An output named on the command line: a scratch file to commit, or standard output written directly.
TOutputFile OpenNamedOutput(const std::string& Name, const TCliContext& Io,
                            TNewFileAccess Access = TNewFileAccess::Everyone);

// At most AtMost bytes of the named file or of standard input: a longer file gives only its first
// AtMost bytes and is read no further, so an oversized key is refused without being read whole.
std::string ReadNamedFile(const std::string& Name, const TCliContext& Io, std::size_t AtMost = std::string::npos);
// A key file named on the command line, or standard input, read as ReadNamedFile reads it with one
// trailing line break dropped, straight into a buffer that is wiped when it goes. A FIFO is taken
// too (--key-file <(pass show ...) keeps the key out of the process list) and read once: its open
// waits for a writer, as cat's does.
TSecretBytes ReadKeyFile(const std::string& Name, const TCliContext& Io, std::size_t AtMost);
void WriteNamedFile(const std::string& Name, std::string_view Bytes, const TCliContext& Io,
                    TNewFileAccess Access = TNewFileAccess::Everyone);

// Fails as coreutils do ("standard input: Bad file descriptor") when an input or output among the
// names is "-" and its standard descriptor is closed. Each command asks before it reads or creates
// anything; "" stands for a file the command does not have.
void RefuseClosedStandardStreams(std::initializer_list<std::string_view> Inputs,
                                 std::initializer_list<std::string_view> Outputs, const TCliContext& Io);

// A usage error when Output, about to be written, is the file that Input names or that standard
// input reads for "-"; What names the input in the message ("INPUT", "the key"). Output "-" is
// standard output, refused when it is a regular file that is the input (as cat refuses it): writing
// it would overwrite the input while it is read, or grow it for as long as the disk has room.
void RefuseOutputThatIs(const std::string& Output, const std::string& Input, const TCliContext& Io, const char* What);
