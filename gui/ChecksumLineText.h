#pragma once
// Why a line of a checksum list cannot be read, in Ukrainian: the hash engine words it in English for
// the command line, and the list window shows the same reason to its reader.
#include <QString>
#include <string>

// The Ukrainian words for Problem (TChecksumLine::Problem); Problem itself where none are known.
[[nodiscard]] QString ChecksumLineProblemText(const std::string& Problem);
