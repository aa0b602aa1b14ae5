#pragma once
// The one form of a file failure raised as Exception: `<What> "<Name>": <Reason>`, and the opening of
// inputs and outputs that fail in that form.
#include "common/AtomicOutput.h"
#include "common/FileDescriptors.h"

#include <string>

[[noreturn]] void ThrowFileError(const char* What, const std::string& Name, const std::string& Reason);
// The reason is the system's words for Error (an errno value); a failed call that left errno at 0
// still failed, and is reported as an I/O error.
[[noreturn]] void ThrowSystemFileError(const char* What, const std::string& Name, int Error);

// A failed read or write of Name, whose reason is the system's words for Error: `Cannot read file
// "Name": <reason>` and `Cannot write file "Name": <reason>`. "-", which names standard input or
// output on the command line, reads `Cannot read standard input: <reason>` and, as coreutils word it,
// `write error: standard output: <reason>`.
[[noreturn]] void ThrowReadError(const std::string& Name, int Error);
[[noreturn]] void ThrowWriteError(const std::string& Name, int Error);

// OpenInputFile(Name, Kinds), open; a refusal throws `Cannot open file "Name": <reason>`.
TInputFile OpenInputOrThrow(const std::string& Name, TInputKinds Kinds = TInputKinds::RegularFiles);
// TOutputFile(Name, Access), open; a failure throws `Cannot create file "Name": <reason>`.
TOutputFile CreateOutputOrThrow(const std::string& Name, TNewFileAccess Access = TNewFileAccess::Everyone);
