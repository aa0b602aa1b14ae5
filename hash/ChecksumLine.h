#pragma once
// Checksum lines as coreutils write them, so that a list written here is read back by any checker.
#include <optional>
#include <string>
#include <string_view>

// File as a checksum line holds it: a backslash, a line feed or a carriage return is escaped. Escaped
// tells whether one was, since such a line starts with a backslash; otherwise a name could forge lines.
[[nodiscard]] std::string EscapedFileName(std::string_view File, bool& Escaped);

// The BSD-tag line of a file's digest, "MD5 (name) = digest", or of a text's, without File,
// "MD5 = digest"; no line break.
[[nodiscard]] std::string BsdTagLine(std::string_view Label, std::optional<std::string_view> File,
                                     std::string_view Digest);
