#pragma once
// File tests the windows and components make before they open anything, and the name an output
// through a given name lands on.
#include <optional>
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

// The folder part of Name: "." when it has none, "/" for a name at the root.
std::string FolderOf(const std::string& Name);

// The name that a file created or replaced through Name lands on: symbolic links followed hop by
// hop, as open(O_CREAT) follows them, to a name that need not exist yet, so that the link stays a
// link. A link in a sticky folder that everyone may write is followed only when it belongs to the
// caller or to the folder's owner (the kernel's protected_symlinks rule, applied whatever that
// setting says): another user's link there could aim the output at any file. Nothing, errno set,
// when a link is refused so (EACCES), cannot be read or the links loop (ELOOP).
std::optional<std::string> OutputTarget(const std::string& Name);

// True when writing through both names would reach one file: for existing files as SameFile says;
// for names where nothing is yet, the same last name in the same folder once links are followed as
// OutputTarget follows them, so that "k", "./k" and a dangling link to k are one new file.
bool SameDestination(const std::string& A, const std::string& B);
