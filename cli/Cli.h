#pragma once
// vexilock-cli as a function, so tests run it in-process with string streams.
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// Exit statuses of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the operation failed; the component's message was printed
inline constexpr int kExitUsage = 2;  // the command line was wrong

// A command line that parses but cannot be used (a text with no Windows-1251 byte, say).
class TUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TCliContext
{
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
};

// Runs the command line Args (without the program name) and returns the exit status.
int RunCli(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err);

// Each adds its subcommand to App; the subcommand's callback leaves its exit status in Status.
void AddPasswordCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddRsaCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddHashCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddCipherCommands(CLI::App& App, const TCliContext& Io, int& Status); // blowfish, rijndael
void AddXorCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddDictCommand(CLI::App& App, const TCliContext& Io, int& Status);

// A UTF-8 argument as Windows-1251 bytes; a character without one is a usage error naming Option.
std::string ArgumentToCp1251(const std::string& Text, const char* Option);
