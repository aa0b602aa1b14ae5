// StandardDescriptors.cpp: fcntl(2) tells a closed descriptor; open(2) takes the lowest free number.
#include "common/StandardDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>

std::optional<TStandardDescriptors> HoldClosedStandardDescriptors()
{
    TStandardDescriptors standard;
    for (int* fd : {&standard.In, &standard.Out, &standard.Err}) {
        if (::fcntl(*fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Every lower number is open by now, and open(2) gives the lowest free one: this one. Inherited
        // as standard descriptors are, with no close-on-exec.
        if (::open("/dev/null", *fd == 0 ? O_RDONLY : O_WRONLY) < 0)
            return std::nullopt;
        *fd = -1;
    }
    return standard;
}
