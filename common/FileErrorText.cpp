// FileErrorText.cpp
#include "common/FileErrorText.h"

#include "common/Exception.h"

#include <cerrno>

void ThrowFileError(const char* What, const std::string& Name, const std::string& Reason)
{
    throw Exception(std::string(What) + " \"" + Name + "\": " + Reason);
}

void ThrowSystemFileError(const char* What, const std::string& Name, int Error)
{
    ThrowFileError(What, Name, SystemReason(Error));
}

void ThrowReadError(const std::string& Name, int Error)
{
    if (Name == "-")
        throw Exception("Cannot read standard input: " + SystemReason(Error));
    ThrowSystemFileError("Cannot read file", Name, Error);
}

void ThrowWriteError(const std::string& Name, int Error)
{
    if (Name == "-")
        throw Exception("write error: standard output: " + SystemReason(Error));
    ThrowSystemFileError("Cannot write file", Name, Error);
}

TInputFile OpenInputOrThrow(const std::string& Name, TInputKinds Kinds)
{
    TInputFile input = OpenInputFile(Name, Kinds);
    if (!input.Handle.IsOpen())
        ThrowFileError("Cannot open file", Name, input.Failure);
    return input;
}

TOutputFile CreateOutputOrThrow(const std::string& Name, TNewFileAccess Access)
{
    TOutputFile output(Name, Access);
    if (!output.IsOpen())
        ThrowSystemFileError("Cannot create file", Name, errno);
    return output;
}
