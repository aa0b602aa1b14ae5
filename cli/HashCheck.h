#pragma once
// `vexilock-cli hash --check`: the files that checksum lists name, verified as sha256sum -c verifies them.
#include "cli/Cli.h"

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

struct THashCheckOptions
{
    bool Check = false;
    bool Quiet = false;         // no "NAME: OK" lines
    bool Status = false;        // nothing on standard output, no warnings: the exit status tells
    bool Strict = false;        // a line that cannot be read fails the list
    bool IgnoreMissing = false; // a listed file that does not exist is neither failed nor verified
};

// Adds -c/--check and the options only it takes to the hash command; returns --check, for the
// caller to exclude the options that do not go with it.
CLI::Option* AddHashCheckOptions(CLI::App& Command, THashCheckOptions& Options);

// Checks every list ("-" is standard input). Algo, when not empty, names the type of the lists' GNU
// lines. 0 when every listed file matched, 1 otherwise; TUsageError for a wrong command line.
int RunHashCheck(const THashCheckOptions& Options, const std::string& Algo, const std::vector<std::string>& Lists,
                 const TCliContext& Io);
