// main.cpp: vexilock-cli.
#include "cli/Cli.h"
#include "common/ProcessGuard.h"
#include "common/ScratchFiles.h"

int main(int argc, char** argv)
{
    GuardProcessMemory();
    // Ctrl-C, a terminal that goes away or a kill mid-file leaves no scratch file behind.
    RemoveScratchFilesOnSignals();
    return RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
