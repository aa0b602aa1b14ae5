#pragma once
// Checksum lists as coreutils, BSD tools and SFV write them: each line parsed into the digest, the
// name and the types it may mean (or why it cannot be read), names escaped and unescaped as coreutils
// do, and a line's file checked against its digest. ChecksumListReader gives the lines.
#include "hash/DigestMatch.h"
#include "hash/HashSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Coreutils' escaping of a name in a checksum line: a backslash, a line feed or a carriage return
// becomes \\, \n or \r, and Escaped tells that the line must then start with a backslash, so that
// no name can forge a line of its own.
[[nodiscard]] std::string EscapeChecksumName(std::string_view Name, bool& Escaped);
// The GNU line of a file's digest, "digest  name" (escaped as above), or of a text's, the digest
// alone; no line break.
[[nodiscard]] std::string GnuChecksumLine(std::optional<std::string_view> File, std::string_view Digest);
// The BSD-tag line of a file's digest, "MD5 (name) = digest" (escaped as above), or of a text's,
// without File, "MD5 = digest"; no line break.
[[nodiscard]] std::string BsdTagLine(std::string_view Label, std::optional<std::string_view> File,
                                     std::string_view Digest);
// The reverse of the escaping; nothing when a backslash is followed by anything but \, n or r, or ends the name.
[[nodiscard]] std::optional<std::string> UnescapeChecksumName(std::string_view Escaped);

// The types a name stands for, in any letter case: the window's 21 labels, and the names other tools
// print ("SHA256", "SHA2-256", "RMD160", "RIPEMD-160", "TIGER", "GOST94", ...). "CRC32" is both this
// library's CRC32 and CRC32b, which every other tool means by it. Empty for an unknown name.
[[nodiscard]] std::vector<THashRequest> ChecksumTypesOfName(std::string_view Name);
// The types a list's file name tells for its untagged lines: an extension such as ".md5", ".sha256",
// ".sfv", or a name such as "SHA256SUMS" or "MD5SUM.txt". Empty when it tells none.
[[nodiscard]] std::vector<THashRequest> ChecksumTypesOfListName(std::string_view ListName);

enum class TChecksumFormat {
    Gnu,    // "DIGEST  NAME", "DIGEST *NAME" or "DIGEST<TAB>NAME"
    BsdTag, // "TYPE (NAME) = DIGEST"
    Sfv,    // "NAME CRC32"
};

struct TChecksumEntry
{
    TChecksumFormat Format = TChecksumFormat::Gnu;
    std::vector<THashRequest> Types; // what the digest may be; more than one only for a name like "CRC32"
    std::string Digest;              // lowercase hexadecimal
    std::string Name;                // unescaped; "-" is standard input
};

// One line of a list: an entry, nothing to check (a comment or a blank line), or why it cannot be read.
struct TChecksumLine
{
    enum class TKind { Entry, Blank, Unreadable } Kind = TKind::Blank;
    TChecksumEntry Entry;
    std::string Problem; // for Unreadable, a sentence fragment: "the digest is not hexadecimal"
};

// How a list's GNU lines put the name after the digest: after a blank and a marker (" " or "*"), or,
// as coreutils also read it, right after a tab. The first GNU line of a list sets it, as in coreutils,
// and a tab alone is refused after that in a list of markers; in a list of tabs a blank or "*" after
// the tab is the name's own first byte. So a name that starts with a blank or "*" reads the same on
// every line.
enum class TGnuForm { Unknown, Marked, Tabbed };

// Line is without its line feed; a carriage return before it is dropped here. Untagged gives the
// types of GNU lines (from --algo or the list's name); empty, a GNU digest's length must name one
// type. Tags and SFV lines carry their own types. Form, for a line of a list, is the form its GNU
// lines have had so far, and is updated; without it the line is read on its own.
[[nodiscard]] TChecksumLine ParseChecksumLine(std::string_view Line, const std::vector<THashRequest>& Untagged,
                                              TGnuForm* Form = nullptr);

// What checking an entry's file found.
struct TChecksumVerdict
{
    enum TKind {
        Matched,
        Mismatched,
        Missing,   // no file of that name (not even a dangling link's target)
        Unreadable // Reason tells why
    } Kind = Unreadable;
    TDigestMatch Match; // for Matched: the type, and whether in the byte order other tools print
    std::string Reason; // for Unreadable: the system's words
};

// Where the entry's file is: its name as it stands, or, for a relative name and a Folder given, the
// name under Folder, as a check run in that folder finds it.
[[nodiscard]] std::string ChecksumEntryPath(const TChecksumEntry& Entry, const std::string& Folder);

// Hashes the entry's file (found as ChecksumEntryPath finds it) once with every type it may be, and
// compares in both byte orders. "-" is the stream on InFd. OnProgress is called as HashFileSet calls it.
[[nodiscard]] TChecksumVerdict CheckChecksumEntry(const TChecksumEntry& Entry, int InFd,
                                                  const TProgressCallback& OnProgress = {},
                                                  const std::string& Folder = {});
