#pragma once
// File tests the windows and components make before they open anything.
#include <string>

// True for an existing regular file (links followed); a directory or a device does not count.
bool FileExists(const std::string& Name);

// True when both names reach one existing file (same device and inode, links followed),
// however the names are spelled.
bool SameFile(const std::string& A, const std::string& B);

// True when Name reaches the file that the open descriptor Fd reads (standard input, say).
bool SameFileAsDescriptor(const std::string& Name, int Fd);
