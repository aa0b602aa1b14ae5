// FileIdentity.cpp: stat(2)-based identity, so links and relative spellings are seen through.
#include "common/FileIdentity.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string LastNameOf(const std::string& Name)
{
    return Name.substr(Name.find_last_of('/') + 1);
}

// Whether the link Link, whose own status is Status, may be followed: the rule that keeps a link
// another user planted in a shared folder (/tmp) from steering a privileged writer.
bool MayFollow(const std::string& Link, const struct stat& Status)
{
    if (Status.st_uid == ::geteuid())
        return true;
    struct stat folder = {};
    if (::stat(FolderOf(Link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    if (shared && folder.st_uid != Status.st_uid) {
        errno = EACCES;
        return false;
    }
    return true;
}

} // namespace

TFileKind FileKind(const std::string& Name)
{
    struct stat st = {};
    if (stat(Name.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TFileKind::Missing : TFileKind::Unknown;
    if (S_ISREG(st.st_mode))
        return TFileKind::Regular;
    return S_ISDIR(st.st_mode) ? TFileKind::Directory : TFileKind::Other;
}

bool FileExists(const std::string& Name)
{
    return FileKind(Name) == TFileKind::Regular;
}

bool SameFile(const std::string& A, const std::string& B)
{
    struct stat a = {}, b = {};
    return stat(A.c_str(), &a) == 0 && stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameFileAsDescriptor(const std::string& Name, int Fd)
{
    struct stat a = {}, b = {};
    return stat(Name.c_str(), &a) == 0 && fstat(Fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string FolderOf(const std::string& Name)
{
    const auto slash = Name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : Name.substr(0, slash);
}

std::optional<std::string> OutputTarget(const std::string& Name)
{
    std::string name = Name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st = {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        if (!MayFollow(name, st))
            return std::nullopt;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(name.c_str(), link, sizeof link - 1);
        if (length <= 0)
            return std::nullopt;
        const std::string target(link, static_cast<std::size_t>(length));
        name = target.front() == '/' ? target : FolderOf(name) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool SameDestination(const std::string& A, const std::string& B)
{
    struct stat a = {}, b = {};
    const bool aExists = ::stat(A.c_str(), &a) == 0, bExists = ::stat(B.c_str(), &b) == 0;
    if (aExists || bExists)
        return aExists && bExists && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    const std::optional<std::string> targetA = OutputTarget(A), targetB = OutputTarget(B);
    return targetA && targetB && LastNameOf(*targetA) == LastNameOf(*targetB) &&
           SameFile(FolderOf(*targetA), FolderOf(*targetB));
}
