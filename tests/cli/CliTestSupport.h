#pragma once
// Runs vexilock-cli in-process and keeps what it printed.
#include <optional>
#include <string>
#include <vector>

struct TCliResult
{
    int Status;
    std::string Out, Err;
};

// Descriptors to stand for standard input or output instead of the captured ones: a real file (so
// that its identity counts), a directory, /dev/full, a closed descriptor. Not closed by the run.
struct TCliStreams
{
    std::optional<int> In, Out;
};

// Input is what standard input holds, unless Streams gives another; Out is empty when Streams gives
// standard output.
TCliResult RunCliWith(const std::vector<std::string>& Args, const std::string& Input = "", TCliStreams Streams = {});

// Text split at its line feeds, without them.
std::vector<std::string> LinesOf(const std::string& Text);

// Word quoted for a POSIX shell.
std::string ShellQuoted(const std::string& Word);
// Whether the shell finds Tool.
bool HaveTool(const std::string& Tool);
// Runs a shell command in the current directory; its standard output, standard error and exit status.
TCliResult RunShell(const std::string& Command);
