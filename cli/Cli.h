#pragma once
// vexilock-cli as a function over the three standard descriptors, so tests run it in-process.
#include "common/SecureWipe.h"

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

// A standard descriptor that was closed when the program started is -1 here: a "-" that names it fails.
struct TCliContext
{
    int InFd;          // standard input: read for "-", and compared by identity with every output
    int OutFd;         // standard output: written for "-", and compared by identity with every input
    std::ostream& Out; // printed lines, on OutFd
    std::ostream& Err;
    int ErrFd; // standard error: progress is drawn in place only when it is a terminal
};

// Runs the command line Args (without the program name) on the given descriptors and returns the
// exit status. Printed output that cannot be written ("vexilock-cli: write error: <reason>") and
// memory that runs out are failures too, never an abort.
int RunCli(const std::vector<std::string>& Args, int InFd = 0, int OutFd = 1, int ErrFd = 2);

// Each adds its subcommand to App; the subcommand's callback leaves its exit status in Status.
void AddPasswordCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddRsaCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddHashCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddCipherCommands(CLI::App& App, const TCliContext& Io, int& Status); // blowfish, rijndael
void AddXorCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddDictCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddAgeCommand(CLI::App& App, const TCliContext& Io, int& Status);
void AddPassphraseCommand(CLI::App& App, const TCliContext& Io, int& Status);

// A UTF-8 argument as Windows-1251 bytes; a character without one is a usage error naming Option.
std::string ArgumentToCp1251(const std::string& Text, const char* Option);
// The same for a key given as an argument: the bytes are wiped when they go.
TSecretBytes SecretArgumentToCp1251(const std::string& Text, const char* Option);
// The first line of the input In, ended as a word-list line is: by CR LF, a lone CR or a lone LF. An
// empty input or a line longer than any password is a usage error.
std::string PasswordLine(int In);
