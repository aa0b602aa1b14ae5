// ChecksumLine.cpp: the lines of checksum lists.
#include "hash/ChecksumLine.h"

// Each backslash, line feed or carriage return becomes a two-character escape and sets Escaped; a
// name holding none comes back unchanged with Escaped false.
std::string EscapedFileName(std::string_view File, bool& Escaped)
{
    std::string name;
    Escaped = false;
    for (const char c : File) {
        const char* escape = c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : nullptr;
        Escaped = Escaped || escape;
        if (escape)
            name += escape;
        else
            name += c;
    }
    return name;
}

std::string BsdTagLine(std::string_view Label, std::optional<std::string_view> File, std::string_view Digest)
{
    std::string line;
    if (File) {
        bool escaped;
        const std::string name = EscapedFileName(*File, escaped);
        // An escaped name puts a backslash before the label, ahead of the whole line, so the line
        // shows its name must be unescaped.
        line.append(escaped ? "\\" : "").append(Label).append(" (").append(name).append(")");
    } else {
        line.append(Label);
    }
    return line.append(" = ").append(Digest);
}
