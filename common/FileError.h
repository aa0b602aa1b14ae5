#pragma once
// The one form of a file failure raised as Exception: `<What> "<Name>": <Reason>`.
#include <string>

[[noreturn]] void ThrowFileError(const char* What, const std::string& Name, const std::string& Reason);
// The reason is the system's words for Error (an errno value); a failed call that left errno at 0
// still failed, and is reported as an I/O error.
[[noreturn]] void ThrowSystemFileError(const char* What, const std::string& Name, int Error);
