// FileError.cpp
#include "common/FileError.h"

#include "common/Exception.h"

#include <cerrno>
#include <system_error>

void ThrowFileError(const char* What, const std::string& Name, const std::string& Reason)
{
    throw Exception(std::string(What) + " \"" + Name + "\": " + Reason);
}

void ThrowSystemFileError(const char* What, const std::string& Name, int Error)
{
    ThrowFileError(What, Name, std::generic_category().message(Error ? Error : EIO));
}
