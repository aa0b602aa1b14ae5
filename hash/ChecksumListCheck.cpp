// ChecksumListCheck.cpp: a list's lines read once, in blocks, and its entries checked in turn, with
// progress counted over the files of the whole list.
#include "hash/ChecksumListCheck.h"

#include "common/FileDescriptors.h"
#include "hash/ChecksumListReader.h"
#include "hash/DigestMatch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TLineHandler = std::function<void(std::uint64_t Number, const TChecksumLine& Line)>;

TChecksumLine UnreadableLine(std::string Problem)
{
    return {TChecksumLine::TKind::Unreadable, {}, std::move(Problem)};
}

// Hands OnLine every entry and every line that cannot be read; 0, or the error number of a failed read.
int ReadListLines(const TChecksumListSource& List, const TLineHandler& OnLine)
{
    TChecksumListReader reader(List.Fd);
    TGnuForm gnuForm = TGnuForm::Unknown;
    std::string text;
    for (std::uint64_t number = 1;; ++number) {
        const TChecksumListReader::TRead read = reader.Next(text);
        if (read == TChecksumListReader::End)
            return 0;
        if (read == TChecksumListReader::Error)
            return errno;
        TChecksumLine line = read == TChecksumListReader::TooLong
                                 ? UnreadableLine("longer than " + std::to_string(kLongestChecksumLine) +
                                                  " bytes, which no name of a file that can be opened needs")
                                 : ParseChecksumLine(text, List.Untagged, &gnuForm);
        if (line.Kind == TChecksumLine::TKind::Entry && !List.InFd && line.Entry.Name == "-")
            line = UnreadableLine("names standard input, which holds the list");
        if (line.Kind != TChecksumLine::TKind::Blank)
            OnLine(number, line);
    }
}

// The bytes an entry's file holds now; 0 for standard input and for what is no regular file.
std::uint64_t EntryBytes(const TChecksumEntry& Entry, const std::string& Folder)
{
    struct stat st = {};
    if (Entry.Name == "-" || ::stat(ChecksumEntryPath(Entry, Folder).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

// How much of a file LookOfChecksumList reads, and how many of its lines it weighs: enough for a
// list's first lines, little for a large file that is no list.
constexpr std::size_t kLookBytes = 4096;
constexpr int kLookLines = 3;

// Line read as a list's GNU line would be read: with the types of the list's name, else with a type
// of the digest's length, which the line alone cannot tell.
TChecksumLine LineAsInAList(std::string_view Line, const std::vector<THashRequest>& NameTypes)
{
    TChecksumLine line = ParseChecksumLine(Line, NameTypes);
    if (line.Kind != TChecksumLine::TKind::Unreadable || !NameTypes.empty())
        return line;
    const std::string_view rest = Line.substr(std::min(Line.find_first_not_of(" \t\\"), Line.size()));
    const std::vector<THashRequest> lengthTypes = IdentifyCandidates(std::min(rest.find_first_of(" \t"), rest.size()));
    if (lengthTypes.empty())
        return line;
    return ParseChecksumLine(Line, {lengthTypes.front()});
}

} // namespace

int CheckChecksumList(const TChecksumListSource& List, const TChecksumListVisitor& OnItem,
                      const TProgressCallback& OnProgress, std::uint64_t Total)
{
    std::uint64_t done = 0; // bytes of the files checked before this one
    // A file grown since the total was counted must not take the count past it.
    const auto report = [&](std::uint64_t Done) {
        if (OnProgress)
            OnProgress({.Done = Total ? std::min(Done, Total) : Done, .Total = Total});
    };
    report(0);
    return ReadListLines(List, [&](std::uint64_t Number, const TChecksumLine& Line) {
        TChecksumListItem item{.Number = Number, .Line = Line, .Verdict = {}};
        if (Line.Kind == TChecksumLine::TKind::Entry) {
            const std::uint64_t bytes = EntryBytes(Line.Entry, List.Folder);
            TProgressCallback fileProgress;
            if (OnProgress)
                fileProgress = TProgressCallback(
                    [&](const TProgress& File) { report(done + std::min(File.Done, bytes)); }, OnProgress.Interval());
            item.Verdict = CheckChecksumEntry(Line.Entry, List.InFd.value_or(-1), fileProgress, List.Folder);
            done += bytes;
        }
        // The verdict is handed on before the next report, which may cancel: a file checked is never lost.
        OnItem(item);
        if (Line.Kind == TChecksumLine::TKind::Entry)
            report(done);
    });
}

std::optional<std::uint64_t> ChecksumListBytes(const TChecksumListSource& List)
{
    std::uint64_t total = 0;
    const int error = ReadListLines(List, [&](std::uint64_t, const TChecksumLine& Line) {
        if (Line.Kind == TChecksumLine::TKind::Entry)
            total += EntryBytes(Line.Entry, List.Folder);
    });
    if (error != 0)
        return std::nullopt;
    return total;
}

std::string CheckChecksumListFile(const std::string& ListName, const TChecksumListVisitor& OnItem,
                                  const TProgressCallback& OnProgress)
{
    const TInputFile file = OpenInputFile(ListName);
    if (!file.Handle.IsOpen())
        return file.Failure;
    const std::size_t slash = ListName.find_last_of('/');
    const TChecksumListSource list{.Fd = file.Handle.Fd(),
                                   .Untagged = ChecksumTypesOfListName(ListName),
                                   .InFd = std::nullopt,
                                   .Folder =
                                       slash == std::string::npos ? std::string() : ListName.substr(0, slash + 1)};
    const std::optional<std::uint64_t> total = ChecksumListBytes(list);
    if (!total || ::lseek(list.Fd, 0, SEEK_SET) != 0)
        return SystemReason(errno);
    if (const int error = CheckChecksumList(list, OnItem, OnProgress, *total); error != 0)
        return SystemReason(error);
    return {};
}

TChecksumListLook LookOfChecksumList(const std::string& FileName)
{
    const std::vector<THashRequest> nameTypes = ChecksumTypesOfListName(FileName);
    const TChecksumListLook byName = nameTypes.empty() ? TChecksumListLook::NotAList : TChecksumListLook::PerhapsAList;
    const TInputFile file = OpenInputFile(FileName);
    std::array<std::uint8_t, kLookBytes> head;
    const std::optional<std::size_t> got =
        file.Handle.IsOpen() ? ReadChunkAt(file.Handle.Fd(), head.data(), head.size(), 0) : std::nullopt;
    if (!got)
        return TChecksumListLook::NotAList;
    std::string_view text(reinterpret_cast<const char*>(head.data()), *got);
    // Only whole lines: the last one cut by the read tells nothing.
    if (*got == head.size())
        text = text.substr(0, text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n'));
    int weighed = 0;
    bool tagged = true;
    while (!text.empty() && weighed < kLookLines) {
        const std::size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
        const TChecksumLine parsed = LineAsInAList(line, nameTypes);
        if (parsed.Kind == TChecksumLine::TKind::Blank)
            continue;
        if (parsed.Kind == TChecksumLine::TKind::Unreadable)
            return byName;
        tagged = tagged && parsed.Entry.Format == TChecksumFormat::BsdTag;
        ++weighed;
    }
    if (weighed == 0)
        return byName;
    return tagged || !nameTypes.empty() ? TChecksumListLook::AList : TChecksumListLook::PerhapsAList;
}
