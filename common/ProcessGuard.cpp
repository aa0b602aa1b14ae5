// ProcessGuard.cpp: no core dumps and no attaching, unless the environment asks for them.
#include "common/ProcessGuard.h"

#include <cstdlib>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>

void GuardProcessMemory()
{
    const char* allow = std::getenv("VEXILOCK_ALLOW_CORE_DUMPS");
    if (allow && std::string_view(allow) == "1")
        return;
    // Not dumpable: ptrace and /proc/PID/mem refused to anyone without CAP_SYS_PTRACE, and no core
    // file while fs.suid_dumpable is 0, the kernel's default.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // Where fs.suid_dumpable is 2 the kernel dumps even a process that is not dumpable; a core limit
    // of 0, which the process cannot raise again, still keeps the file from being written.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}
