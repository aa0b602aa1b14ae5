#pragma once
// File tests the windows and components make before they open anything.
#include <string>

// True for an existing regular file (links followed); a directory or a device does not count.
bool FileExists(const std::string& Name);

// What a name reaches (links followed), so that a refusal can say why. Only Missing is "not found":
// a folder, a FIFO or a device is there. Unknown when the name cannot be looked at (a folder on the
// way that may not be searched, a loop of links): opening it tells the reason.
enum class TFileKind { Missing, Regular, Directory, Other, Unknown };
TFileKind FileKind(const std::string& Name);

// True when both names reach one existing file (same device and inode, links followed),
// however the names are spelled.
bool SameFile(const std::string& A, const std::string& B);

// True when Name reaches the file that the open descriptor Fd reads (standard input, say).
bool SameFileAsDescriptor(const std::string& Name, int Fd);
