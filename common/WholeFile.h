#pragma once
// Whole files as byte strings: what the windows load into a memo and save from it. Both throw
// Exception with the file's name and the system's reason, so a failure is never mistaken for success.
#include <string>
#include <string_view>

// The file's whole content, byte for byte. Only a regular file is read: a directory, a device or a
// FIFO is refused at once.
std::string ReadWholeFile(const std::string& Name);

enum class TNewFileAccess { Everyone, OwnerOnly };

// Creates or truncates Name and writes Bytes, nothing added. Every write and the close are checked:
// a full disk is reported, not hidden by buffering. A file created here is readable as Access says
// (within the umask); an existing file keeps its permissions.
void WriteWholeFile(const std::string& Name, std::string_view Bytes, TNewFileAccess Access = TNewFileAccess::Everyone);
