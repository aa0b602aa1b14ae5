#pragma once
// The checks every file job (a block cipher or the XOR copy, from a source file into a target file)
// makes before it opens anything. The windows word the verdict in their own texts; the engines
// raise it in theirs.
#include <string>

enum class TFileJobRefusal { None, SourceNotFound, SameFile };

// Whether two equal names are refused before the source is looked for.
enum class TNameCheck { EqualNamesRefused, IdentityOnly };

// In this order: equal names (when NameCheck asks); a source that is not an existing regular file
// (links followed); names that reach one file however they are spelled (a link, a hard link, a
// relative path, ".."), which creating the target would empty.
[[nodiscard]] TFileJobRefusal FileJobRefusal(const std::string& Source, const std::string& Target,
                                             TNameCheck NameCheck);
