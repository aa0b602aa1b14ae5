#pragma once
// Files named on the command line: "-" is standard input or output, any other name a whole file.
// Failures throw Exception naming the file and the reason.
#include <iosfwd>
#include <string>
#include <string_view>

std::string ReadNamedFile(const std::string& Name, std::istream& In);
void WriteNamedFile(const std::string& Name, std::string_view Bytes, std::ostream& Out);

// Drops one line break, LF or CR LF, from the end of Text.
std::string DropTrailingLineBreak(std::string Text);
