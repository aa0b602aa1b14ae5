#pragma once
// Another user for tests of files that others own: nobody, which only root can give a file to.
#include <string>
#include <sys/types.h>
#include <unistd.h>

inline constexpr uid_t kNobody = 65534;

// Gives Name itself (a link is not followed) to nobody; false when the test cannot, not being root.
inline bool GiveToNobody(const std::string& Name)
{
    return ::geteuid() == 0 && ::lchown(Name.c_str(), kNobody, kNobody) == 0;
}
