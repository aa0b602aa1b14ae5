#pragma once
// Files named on the command line: "-" is standard input or output, any other name a whole file.
// Failures throw Exception naming the file and the reason.
#include "common/WholeFile.h"

#include <iosfwd>
#include <string>
#include <string_view>

std::string ReadNamedFile(const std::string& Name, std::istream& In);
void WriteNamedFile(const std::string& Name, std::string_view Bytes, std::ostream& Out,
                    TNewFileAccess Access = TNewFileAccess::Everyone);

// Drops one line break, LF or CR LF, from the end of Text.
std::string DropTrailingLineBreak(std::string Text);
