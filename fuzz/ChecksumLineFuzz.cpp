// Checksum list lines, on any text and in a list of either GNU form: parsing never fails in any other
// way than by naming the problem; an entry's digest is lowercase hexadecimal of its types' length; and
// any name, written in a GNU or a BSD-tag line as this program writes it, reads back as the same name
// and digest, also in a list whose GNU lines have the same form.
#include "fuzz/FuzzSupport.h"
#include "hash/ChecksumList.h"

#include <algorithm>

namespace {

const std::vector<THashRequest> kMd5{{HASH_MD5, 3}};
constexpr std::string_view kDigest = "900150983cd24fb0d6963f7d28e17f72";

void CheckEntry(const TChecksumLine& Line)
{
    if (Line.Kind == TChecksumLine::TKind::Unreadable)
        Check(!Line.Problem.empty(), "an unreadable line without its reason");
    if (Line.Kind != TChecksumLine::TKind::Entry)
        return;
    const TChecksumEntry& entry = Line.Entry;
    Check(!entry.Types.empty() && !entry.Name.empty(), "an entry without a type or a name");
    Check(std::ranges::all_of(entry.Digest, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }),
          "a digest that is not lowercase hexadecimal");
    for (const THashRequest& type : entry.Types)
        Check(entry.Digest.size() == FindHashTypeInfo(type.HashType)->DigestChars, "a digest of another length");
}

void CheckReadsBack(const TChecksumLine& Line, std::string_view Name)
{
    Check(Line.Kind == TChecksumLine::TKind::Entry, "a written line does not read back");
    Check(Line.Entry.Name == Name, "a written name reads back as another");
    Check(Line.Entry.Digest == kDigest, "a written digest reads back as another");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view text = AsText(Data, Size);
    CheckEntry(ParseChecksumLine(text, {}));
    CheckEntry(ParseChecksumLine(text, kMd5));
    for (TGnuForm form : {TGnuForm::Unknown, TGnuForm::Marked, TGnuForm::Tabbed})
        CheckEntry(ParseChecksumLine(text, kMd5, &form));

    bool escaped = false;
    Check(UnescapeChecksumName(EscapeChecksumName(text, escaped)) == std::string(text), "escaping does not undo");
    if (text.empty() || text.find('\0') != std::string_view::npos)
        return 0;
    CheckReadsBack(ParseChecksumLine(GnuChecksumLine(text, kDigest), kMd5), text);
    TGnuForm marked = TGnuForm::Marked;
    CheckReadsBack(ParseChecksumLine(GnuChecksumLine(text, kDigest), kMd5, &marked), text);
    CheckReadsBack(ParseChecksumLine(BsdTagLine("MD5", text, kDigest), {}), text);
    return 0;
}
