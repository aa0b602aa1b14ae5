// main.cpp: vexilock-cli.
#include "cli/Cli.h"
#include "common/FileDescriptors.h"
#include "common/ProcessGuard.h"
#include "common/ScratchFiles.h"
#include "common/StandardDescriptors.h"

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv)
{
    // Before any file is opened, so none takes the number of a closed standard descriptor.
    const std::optional<TStandardDescriptors> standard = HoldClosedStandardDescriptors();
    if (!standard) {
        std::fprintf(stderr, "vexilock-cli: /dev/null: %s\n", SystemReason(errno).c_str());
        return kExitFailed;
    }
    GuardProcessMemory();
    // Ctrl-C, a terminal that goes away or a kill mid-file leaves no scratch file behind.
    RemoveScratchFilesOnSignals();
    return RunCli(std::vector<std::string>(argv + 1, argv + argc), standard->In, standard->Out, standard->Err);
}
