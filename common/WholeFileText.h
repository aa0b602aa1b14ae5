#pragma once
// Whole files as byte strings: what the windows load into a memo and save from it. Both throw
// Exception with the file's name and the system's reason, so a failure is never mistaken for success.
#include "common/AtomicOutput.h"

#include <string>
#include <string_view>

// The file's whole content, byte for byte. Only a regular file is read: a directory, a device or a
// FIFO is refused at once.
std::string ReadWholeFile(const std::string& Name);

// Replaces Name's content with Bytes, nothing added, whole or not at all (TOutputFile): after a
// failure Name is as it was. Every write and the close are checked, so a full disk is reported.
void WriteWholeFile(const std::string& Name, std::string_view Bytes, TNewFileAccess Access = TNewFileAccess::Everyone);

// A key or a cipher text as it is read from a file or pasted: one line break at the end, LF or CR LF,
// is dropped, since editors and terminals add one; a second one, or a lone CR, stays.
std::string DropTrailingLineBreak(std::string Text);
// The length of Text once that line break is dropped.
std::size_t LengthWithoutTrailingLineBreak(std::string_view Text);
