#pragma once
// Whole files for the subcommands whose engines take whole texts. The name "-" is standard input
// or output. Failures throw Exception with a message that names the file and the reason.
#include <iosfwd>
#include <string>
#include <string_view>

std::string ReadWholeFile(const std::string& Name, std::istream& In);

// Creates or truncates Name; only a file it creates gets Mode (before the umask).
void WriteWholeFile(const std::string& Name, std::string_view Bytes, std::ostream& Out, unsigned Mode = 0666);

// Drops one line break, LF or CR LF, from the end of Text.
std::string DropTrailingLineBreak(std::string Text);
