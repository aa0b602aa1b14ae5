// ChecksumListWriter.cpp: a checksum list for files and folders, written whole or not at all.
#include "hash/ChecksumListWriter.h"

#include "common/AtomicOutput.h"
#include "common/Exception.h"
#include "common/FileDescriptors.h"
#include "common/FileErrorText.h"
#include "common/FileIdentity.h"
#include "hash/ChecksumList.h"
#include "hash/FolderWalk.h"
#include "hash/HashTypeList.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct TListedFile
{
    std::string Path; // as opened
    std::string Name; // as the list names it
    std::uint64_t Size = 0;
};

// Name made absolute with the links of its folders resolved, and its own last name kept: a link to
// a file is listed under the link's name, as a shell in the list's folder would reach it.
fs::path Resolved(const std::string& Name)
{
    fs::path path = fs::absolute(Name).lexically_normal();
    if (path.has_relative_path() && !path.has_filename()) // "folder/"
        path = path.parent_path();
    if (!path.has_relative_path())
        return path;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return (error ? path.parent_path() : folder) / path.filename();
}

const char* LabelOf(std::uint32_t HashType)
{
    return std::ranges::find(kHashTypeList, HashType, &THashListEntry::HashType)->Label;
}

// The tag of a type's BSD lines: the name other tools give it where they mean exactly this type, so
// that they check those lines too ("CRC32" is CRC32b to all of them, "TIGER" is Tiger/192 in three
// passes), else the window's label. The list reader takes both.
std::string TagOf(const THashRequest& Type)
{
    if (Type.HashType == HASH_CRC32B)
        return "CRC32";
    if (Type.HashType == HASH_TIGER192 && Type.Passes == 3)
        return "TIGER";
    return LabelOf(Type.HashType);
}

// The files to list, in the order of the sources and of the walks, each once however often it is
// reached (a file chosen and its folder too). The list itself and its scratch file (Output) are left
// out wherever they turn up.
std::vector<TListedFile> FilesToList(const TChecksumListRequest& Request, const TOutputFile& Output,
                                     const TProgressCallback& OnProgress, TChecksumListSummary& Summary)
{
    const fs::path list = Resolved(Request.ListName);
    const fs::path listFolder = list.parent_path();
    TProgressClock clock(OnProgress); // a long walk can be cancelled too
    std::vector<TListedFile> files;
    std::set<std::string> seen;
    const TFolderWalk walk{
        .OnFile =
            [&](const std::string& Path) {
                clock.Tick(0);
                if (Path == list.string() || SameFile(Path, Request.ListName) ||
                    SameFileAsDescriptor(Path, Output.Fd()) || !seen.insert(Path).second)
                    return;
                struct stat status = {};
                const std::uint64_t size = ::stat(Path.c_str(), &status) == 0 ? status.st_size : 0;
                files.push_back({Path, fs::path(Path).lexically_relative(listFolder).generic_string(), size});
            },
        .OnPassedOver = [&](const std::string& Path,
                            const std::string& Why) { Summary.PassedOver.emplace_back(Path, Why); },
        .OnUnreadableFolder = [](const std::string& Folder,
                                 int Error) { ThrowSystemFileError("Cannot read folder", Folder, Error); },
    };
    for (const std::string& source : Request.Sources)
        WalkFolder(Resolved(source).string(), walk);
    return files;
}

// The file's lines, each ended by a line feed.
std::string LinesOf(const TListedFile& File, const TChecksumListRequest& Request,
                    const std::vector<THashResult>& Results)
{
    const bool tags = Request.Form == TChecksumLineForm::BsdTag || Request.Types.size() > 1;
    std::string lines;
    for (std::size_t i = 0; i < Results.size(); ++i) {
        const std::string& digest = Results[i].OtherOrder.empty() ? Results[i].Digest : Results[i].OtherOrder;
        lines += tags ? BsdTagLine(TagOf(Request.Types[i]), File.Name, digest) : GnuChecksumLine(File.Name, digest);
        lines += '\n';
    }
    return lines;
}

} // namespace

TChecksumListSummary WriteChecksumList(const TChecksumListRequest& Request, const TProgressCallback& OnProgress)
{
    TOutputFile output = CreateOutputOrThrow(Request.ListName);
    TChecksumListSummary summary;
    const std::vector<TListedFile> files = FilesToList(Request, output, OnProgress, summary);
    if (files.empty())
        throw Exception("No regular files to list");
    std::uint64_t total = 0;
    for (const TListedFile& file : files)
        total += file.Size;

    std::vector<THashResult> results;
    for (const TListedFile& file : files) {
        const std::uint64_t before = summary.Bytes;
        TProgressCallback onFileProgress;
        if (OnProgress)
            onFileProgress = TProgressCallback(
                [&](const TProgress& Progress) {
                    OnProgress({.Done = before + std::min(Progress.Done, file.Size), .Total = total});
                },
                OnProgress.Interval());
        std::string reason;
        const int code = HashFileSet(Request.Types, file.Path, results, onFileProgress, &reason);
        if (code != HASH_NOERROR)
            ThrowFileError(code == HASH_FILEOPENERROR ? "Cannot open file" : "Cannot read file", file.Path, reason);
        const std::string lines = LinesOf(file, Request, results);
        if (!WriteChunk(output.Fd(), reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size()))
            ThrowSystemFileError("Cannot write file", Request.ListName, errno);
        summary.Bytes += file.Size;
        ++summary.Files;
    }
    if (!output.Commit())
        ThrowSystemFileError("Cannot write file", Request.ListName, errno);
    return summary;
}

std::string DefaultChecksumListName(const std::vector<THashRequest>& Types)
{
    if (Types.size() != 1)
        return "CHECKSUMS";
    std::string name;
    for (const char* letter = LabelOf(Types.front().HashType); *letter; ++letter)
        if (*letter != '-')
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(*letter)));
    return name + "SUMS";
}
