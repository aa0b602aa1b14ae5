// FileIdentity.cpp: stat(2)-based identity, so links and relative spellings are seen through.
#include "common/FileIdentity.h"

#include <cerrno>
#include <sys/stat.h>

bool FileExists(const std::string& Name)
{
    struct stat st = {};
    return stat(Name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TFileKind FileKind(const std::string& Name)
{
    struct stat st = {};
    if (stat(Name.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TFileKind::Missing : TFileKind::Unknown;
    if (S_ISREG(st.st_mode))
        return TFileKind::Regular;
    return S_ISDIR(st.st_mode) ? TFileKind::Directory : TFileKind::Other;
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
