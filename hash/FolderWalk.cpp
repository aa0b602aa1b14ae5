// FolderWalk.cpp: a sorted, link-safe walk of the regular files under a folder.
#include "hash/FolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

// Why an entry found under a folder is passed over, or nothing when it is listed or walked. What
// cannot be looked at is listed, so that the failure to read it is reported.
std::optional<std::string> PassedOver(const std::string& Path)
{
    struct stat target = {}, link = {};
    const bool reached = ::stat(Path.c_str(), &target) == 0;
    const int error = errno;
    const bool isLink = ::lstat(Path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (!reached) {
        if (isLink && error == ELOOP)
            return "a loop of links";
        if (isLink && (error == ENOENT || error == ENOTDIR))
            return "a link to nothing";
        return std::nullopt;
    }
    if (S_ISREG(target.st_mode))
        return std::nullopt;
    if (S_ISDIR(target.st_mode))
        return isLink ? std::optional<std::string>("a link to a directory") : std::nullopt;
    return "not a regular file";
}

} // namespace

void WalkFolder(const std::string& Name, const TFolderWalk& Walk)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(Name, error)) {
        Walk.OnFile(Name);
        return;
    }
    std::vector<std::string> entries;
    for (fs::directory_iterator it(Name, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path().filename().string());
    if (error)
        Walk.OnUnreadableFolder(Name, error.value());
    std::ranges::sort(entries);
    for (const std::string& entry : entries) {
        const std::string path = Name.ends_with('/') ? Name + entry : Name + "/" + entry;
        if (const std::optional<std::string> why = PassedOver(path))
            Walk.OnPassedOver(path, *why);
        else
            WalkFolder(path, Walk);
    }
}
