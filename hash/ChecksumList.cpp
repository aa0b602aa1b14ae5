// ChecksumList.cpp: reading checksum lists. The line forms and the escaping follow coreutils'
// sha256sum -c; tags take the names other tools print as well as the window's labels.
#include "hash/ChecksumList.h"

#include "common/FileDescriptors.h"
#include "hash/HashTypeList.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
constexpr std::string_view kTagLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
constexpr std::size_t kSfvDigits = 8;
constexpr const char* kBadEscape = "the name holds a backslash that is not \\\\, \\n or \\r";

// Names other tools print for types of this library; the window's labels are taken besides these.
struct TOtherName
{
    std::string_view Name;
    std::uint32_t HashType;
};
constexpr TOtherName kOtherNames[] = {
    // CRC-32 as every other tool computes it is CRC32b; this library's own CRC32 is tried too.
    {"CRC32", HASH_CRC32},          {"CRC32", HASH_CRC32B},     {"TIGER", HASH_TIGER192},
    {"GOST94", HASH_GOST},          {"RMD160", HASH_RIPEMD160}, {"RIPEMD160", HASH_RIPEMD160},
    {"RIPEMD-160", HASH_RIPEMD160}, {"RMD128", HASH_RIPEMD128}, {"RIPEMD128", HASH_RIPEMD128},
    {"RIPEMD-128", HASH_RIPEMD128}, {"SHA-1", HASH_SHA1},       {"SHA-256", HASH_SHA256},
    {"SHA-384", HASH_SHA384},       {"SHA-512", HASH_SHA512},   {"SHA2-256", HASH_SHA256},
    {"SHA2-384", HASH_SHA384},      {"SHA2-512", HASH_SHA512},
};

bool IsHex(std::string_view Text)
{
    return !Text.empty() && Text.find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::string_view WithoutLeadingBlanks(std::string_view Text)
{
    const std::size_t first = Text.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view() : Text.substr(first);
}

std::string LabelOf(std::uint32_t HashType)
{
    return DescribeMatch({{HashType, 3}, false});
}

TChecksumLine Unreadable(std::string Problem)
{
    return {TChecksumLine::TKind::Unreadable, {}, std::move(Problem)};
}

TChecksumLine EntryLine(TChecksumFormat Format, std::vector<THashRequest> Types, std::string_view Digest,
                        std::string Name)
{
    if (Name.empty())
        return Unreadable("the name is empty");
    // Every caller has checked that Digest is hexadecimal, so NormalDigest only lowers its case.
    return {TChecksumLine::TKind::Entry, {Format, std::move(Types), *NormalDigest(Digest), std::move(Name)}, {}};
}

// The digest's length must be the types'; all types one name stands for have the same length.
std::optional<std::string> LengthProblem(const std::vector<THashRequest>& Types, std::string_view Digest)
{
    const std::size_t chars = FindHashTypeInfo(Types.front().HashType)->DigestChars;
    if (Digest.size() == chars)
        return std::nullopt;
    return LabelOf(Types.front().HashType) + " digests have " + std::to_string(chars) + " digits, this one " +
           std::to_string(Digest.size());
}

// Without --algo or a telling list name, only a length that one type alone has names the type:
// guessing among several would accept a digest of the weakest.
TChecksumLine GnuLineOfLength(std::string_view Digest, std::string Name)
{
    std::vector<THashRequest> types;
    for (const THashRequest& candidate : IdentifyCandidates(Digest.size()))
        if (candidate.Passes == 3)
            types.push_back(candidate);
    if (types.empty())
        return Unreadable("no hash type has a digest of " + std::to_string(Digest.size()) + " digits");
    if (types.size() > 1) {
        std::string names;
        for (std::size_t i = 0; i < types.size(); ++i)
            names += (i == 0 ? "" : i + 1 == types.size() ? " or " : ", ") + LabelOf(types[i].HashType);
        return Unreadable("a digest of " + std::to_string(Digest.size()) + " digits may be " + names +
                          ": name the type with --algo");
    }
    return EntryLine(TChecksumFormat::Gnu, std::move(types), Digest, std::move(Name));
}

// "DIGEST  NAME": the type from Untagged, or from the digest's length when that is empty.
TChecksumLine ParseGnuLine(std::string_view Digest, std::string_view Name, bool Escaped,
                           const std::vector<THashRequest>& Untagged)
{
    std::optional<std::string> unescaped = Escaped ? UnescapeChecksumName(Name) : std::string(Name);
    if (!unescaped)
        return Unreadable(kBadEscape);
    if (Untagged.empty())
        return GnuLineOfLength(Digest, std::move(*unescaped));
    if (auto problem = LengthProblem(Untagged, Digest))
        return Unreadable(std::move(*problem));
    return EntryLine(TChecksumFormat::Gnu, Untagged, Digest, std::move(*unescaped));
}

// The form of a GNU line whose digest ends at the blank Blank, if it has one: a marker (" " or "*")
// after the blank and a name after that, or a tab and a name that starts with neither marker.
std::optional<TGnuForm> GnuShape(std::string_view Rest, std::size_t Blank)
{
    if (Blank == std::string_view::npos || Rest.size() <= Blank + 1)
        return std::nullopt;
    if (Rest[Blank + 1] == ' ' || Rest[Blank + 1] == '*')
        return Rest.size() > Blank + 2 ? std::optional(TGnuForm::Marked) : std::nullopt;
    return Rest[Blank] == '\t' ? std::optional(TGnuForm::Tabbed) : std::nullopt;
}

// A GNU line of the shape Shape, in a list whose GNU lines have had Form so far (when given).
TChecksumLine ParseGnuLineOfList(std::string_view Rest, std::size_t Blank, TGnuForm Shape, bool Escaped,
                                 const std::vector<THashRequest>& Untagged, TGnuForm* Form)
{
    const TGnuForm listForm = Form ? *Form : TGnuForm::Unknown;
    if (Shape == TGnuForm::Tabbed && listForm == TGnuForm::Marked)
        return Unreadable("the name follows a tab alone, where the list's earlier lines have two spaces or a "
                          "space and * before it");
    // In a list of tabs the marker belongs to the name, as coreutils read it.
    const bool marked = Shape == TGnuForm::Marked && listForm != TGnuForm::Tabbed;
    TChecksumLine line = ParseGnuLine(Rest.substr(0, Blank), Rest.substr(Blank + (marked ? 2 : 1)), Escaped, Untagged);
    if (Form && line.Kind == TChecksumLine::TKind::Entry && listForm == TGnuForm::Unknown)
        *Form = Shape;
    return line;
}

// "TYPE (NAME) = DIGEST"; Rest is what follows the opening parenthesis. The name ends at the last
// closing parenthesis, so a name may hold parentheses itself.
TChecksumLine ParseTagLine(std::string_view Tag, std::string_view Rest, bool Escaped)
{
    std::vector<THashRequest> types = ChecksumTypesOfName(Tag);
    if (types.empty())
        return Unreadable(std::string(Tag) + " is not a hash type of this library");
    const std::size_t close = Rest.rfind(')');
    if (close == std::string_view::npos)
        return Unreadable("the name has no closing parenthesis");
    std::string_view after = WithoutLeadingBlanks(Rest.substr(close + 1));
    if (!after.starts_with('='))
        return Unreadable("no = after the name");
    const std::string_view digest = WithoutLeadingBlanks(after.substr(1));
    if (!IsHex(digest))
        return Unreadable("the digest is not hexadecimal");
    if (auto problem = LengthProblem(types, digest))
        return Unreadable(std::move(*problem));
    const std::string_view name = Rest.substr(0, close);
    std::optional<std::string> unescaped = Escaped ? UnescapeChecksumName(name) : std::string(name);
    if (!unescaped)
        return Unreadable(kBadEscape);
    return EntryLine(TChecksumFormat::BsdTag, std::move(types), digest, std::move(*unescaped));
}

// "NAME CRC32": eight digits after the last blank, the name before it. SFV knows no escaping.
std::optional<TChecksumLine> ParseSfvLine(std::string_view Line)
{
    const std::size_t blank = Line.find_last_of(kBlanks);
    if (blank == std::string_view::npos || Line.size() - blank - 1 != kSfvDigits || !IsHex(Line.substr(blank + 1)))
        return std::nullopt;
    std::string_view name = Line.substr(0, blank);
    name = name.substr(0, name.find_last_not_of(kBlanks) + 1);
    return EntryLine(TChecksumFormat::Sfv, {{HASH_CRC32B, 3}}, Line.substr(blank + 1), std::string(name));
}

} // namespace

std::string EscapeChecksumName(std::string_view Name, bool& Escaped)
{
    std::string escaped;
    Escaped = false;
    for (const char c : Name) {
        const char* escape = c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : nullptr;
        Escaped = Escaped || escape;
        if (escape)
            escaped += escape;
        else
            escaped += c;
    }
    return escaped;
}

std::string GnuChecksumLine(std::optional<std::string_view> File, std::string_view Digest)
{
    if (!File)
        return std::string(Digest);
    bool escaped;
    const std::string name = EscapeChecksumName(*File, escaped);
    return (escaped ? "\\" : "") + std::string(Digest) + "  " + name;
}

std::string BsdTagLine(std::string_view Label, std::optional<std::string_view> File, std::string_view Digest)
{
    std::string line;
    if (File) {
        bool escaped;
        const std::string name = EscapeChecksumName(*File, escaped);
        line.append(escaped ? "\\" : "").append(Label).append(" (").append(name).append(")");
    } else {
        line.append(Label);
    }
    return line.append(" = ").append(Digest);
}

std::optional<std::string> UnescapeChecksumName(std::string_view Escaped)
{
    std::string name;
    for (std::size_t i = 0; i < Escaped.size(); ++i) {
        if (Escaped[i] != '\\') {
            name += Escaped[i];
            continue;
        }
        const char next = ++i < Escaped.size() ? Escaped[i] : '\0';
        if (next != '\\' && next != 'n' && next != 'r')
            return std::nullopt;
        name += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
    }
    return name;
}

std::vector<THashRequest> ChecksumTypesOfName(std::string_view Name)
{
    std::vector<THashRequest> types;
    for (const TOtherName& other : kOtherNames)
        if (SameLetters(Name, other.Name))
            types.push_back({other.HashType, 3});
    if (!types.empty())
        return types;
    if (const THashListEntry* entry = FindHashLabel(Name))
        types.push_back({entry->HashType, 3});
    return types;
}

std::vector<THashRequest> ChecksumTypesOfListName(std::string_view ListName)
{
    const std::string_view base = ListName.substr(ListName.find_last_of('/') + 1);
    // "SHA256SUMS", or an extension "sha256sum": the type's name before it.
    const auto typesBeforeSum = [](std::string_view Word) {
        for (const std::string_view sum : {"sums", "sum"})
            if (Word.size() > sum.size() && SameLetters(Word.substr(Word.size() - sum.size()), sum))
                return ChecksumTypesOfName(Word.substr(0, Word.size() - sum.size()));
        return std::vector<THashRequest>();
    };
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        const std::string_view extension = base.substr(dot + 1);
        if (SameLetters(extension, "sfv"))
            return {{HASH_CRC32B, 3}};
        if (std::vector<THashRequest> types = ChecksumTypesOfName(extension); !types.empty())
            return types;
        if (std::vector<THashRequest> types = typesBeforeSum(extension); !types.empty())
            return types;
    }
    return typesBeforeSum(base.substr(0, base.find('.')));
}

TChecksumLine ParseChecksumLine(std::string_view Line, const std::vector<THashRequest>& Untagged, TGnuForm* Form)
{
    if (Line.ends_with('\r'))
        Line.remove_suffix(1);
    // "#" starts a comment in every list, ";" in SFV; no checksum line of any form starts with either.
    if (Line.empty() || Line.starts_with('#') || Line.starts_with(';'))
        return {};
    if (Line.find('\0') != std::string_view::npos)
        return Unreadable("the line holds a NUL byte");
    const std::string_view line = WithoutLeadingBlanks(Line);
    const bool escaped = line.starts_with('\\');
    const std::string_view rest = line.substr(escaped ? 1 : 0);

    // GNU: the digest, one blank, then " " or "*" and the name, or the digest, a tab and the name; every
    // byte of the name counts. An SFV line whose name is hexadecimal may have the second shape: it is
    // read as SFV when it reads as no GNU entry.
    const std::size_t digestEnd = rest.find_first_of(kBlanks);
    const std::string_view digest = rest.substr(0, digestEnd);
    const std::optional<TGnuForm> gnuShape = GnuShape(rest, digestEnd);
    std::optional<TChecksumLine> tabbed;
    if (gnuShape && IsHex(digest)) {
        TChecksumLine gnu = ParseGnuLineOfList(rest, digestEnd, *gnuShape, escaped, Untagged, Form);
        if (gnuShape == TGnuForm::Marked || gnu.Kind == TChecksumLine::TKind::Entry)
            return gnu;
        tabbed = std::move(gnu);
    }

    // A tag: a word of letters, digits and hyphens, then blanks (rhash aligns its tags), "(", the name,
    // ")" and "=". An SFV name may start like one ("photo (1).jpg 1c291ca3"), but has no "=" after it.
    std::optional<TChecksumLine> tag;
    const std::size_t tagEnd = rest.find_first_not_of(kTagLetters);
    if (tagEnd != 0 && tagEnd != std::string_view::npos) {
        const std::string_view afterTag = WithoutLeadingBlanks(rest.substr(tagEnd));
        if (afterTag.starts_with('('))
            tag = ParseTagLine(rest.substr(0, tagEnd), afterTag.substr(1), escaped);
        const std::size_t close = afterTag.rfind(')');
        if (tag && close != std::string_view::npos && WithoutLeadingBlanks(afterTag.substr(close + 1)).starts_with('='))
            return std::move(*tag);
    }
    if (std::optional<TChecksumLine> sfv = ParseSfvLine(line))
        return std::move(*sfv);
    if (tabbed)
        return std::move(*tabbed);
    if (tag)
        return std::move(*tag);
    if (gnuShape == TGnuForm::Marked)
        return Unreadable("the digest is not hexadecimal");
    if (IsHex(digest))
        return Unreadable("the digest must be followed by two spaces, a space and *, or a tab, and the name");
    return Unreadable("not a checksum line: DIGEST  NAME, TYPE (NAME) = DIGEST or NAME CRC32");
}

std::string ChecksumEntryPath(const TChecksumEntry& Entry, const std::string& Folder)
{
    if (Folder.empty() || Entry.Name.starts_with('/'))
        return Entry.Name;
    return Folder + (Folder.ends_with('/') ? "" : "/") + Entry.Name;
}

TChecksumVerdict CheckChecksumEntry(const TChecksumEntry& Entry, int InFd, const TProgressCallback& OnProgress,
                                    const std::string& Folder)
{
    std::vector<THashResult> results;
    std::string reason;
    const std::string path = ChecksumEntryPath(Entry, Folder);
    const int code = Entry.Name == "-" ? HashStreamSet(Entry.Types, InFd, results, OnProgress, &reason)
                                       : HashFileSet(Entry.Types, path, results, OnProgress, &reason);
    if (code == HASH_FILEOPENERROR) {
        // Missing as coreutils mean it: opening fails for want of the name (a dangling link too).
        struct stat st = {};
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
            return {TChecksumVerdict::Missing, {}, {}};
    }
    if (code != HASH_NOERROR) {
        if (reason.empty())
            HashErrorToStr(code, reason);
        return {TChecksumVerdict::Unreadable, {}, std::move(reason)};
    }
    const std::vector<TDigestMatch> matches = MatchDigest(Entry.Digest, Entry.Types, results);
    if (matches.empty())
        return {TChecksumVerdict::Mismatched, {}, {}};
    return {TChecksumVerdict::Matched, matches.front(), {}};
}
