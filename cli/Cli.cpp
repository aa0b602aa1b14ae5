// Cli.cpp: the top-level parser and the mapping of errors to exit statuses.
#include "cli/Cli.h"

#include "cli/DescriptorStream.h"
#include "common/Cp1251.h"
#include "common/Exception.h"
#include "common/FileDescriptors.h"
#include "common/FileErrorText.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <new>
#include <ostream>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

using TAddCommand = void (*)(CLI::App&, const TCliContext&, int&);

struct TCommand
{
    std::string_view Name;
    TAddCommand Add;
};

// In the order help lists them. Blowfish and Rijndael are added together.
constexpr TCommand kCommands[] = {
    {"password", AddPasswordCommand}, {"rsa", AddRsaCommand},          {"hash", AddHashCommand},
    {"blowfish", AddCipherCommands},  {"rijndael", AddCipherCommands}, {"xor", AddXorCommand},
    {"dict", AddDictCommand},         {"age", AddAgeCommand},          {"passphrase", AddPassphraseCommand},
};

// Scripts start the program once per file, and building every command's parser costs more than the
// rest of a small job: only the command the first word names is built. "--version" alone needs none;
// anything else (help, a mistake) gets all of them, so that the answer lists them as before.
void AddReachableCommands(CLI::App& App, const std::vector<std::string>& Args, const TCliContext& Io, int& Status)
{
    if (Args.size() == 1 && Args.front() == "--version")
        return;
    for (const TCommand& command : kCommands)
        if (!Args.empty() && Args.front() == command.Name) {
            command.Add(App, Io, Status);
            return;
        }
    TAddCommand added = nullptr;
    for (const TCommand& command : kCommands)
        if (command.Add != std::exchange(added, command.Add))
            command.Add(App, Io, Status);
}

// Parses and runs Args; what went wrong goes to Io.Err, and the status says it. Failed is left at the
// status of a failure: 1, but 2 for dict, which answers as grep does (1 means "not found").
int ParseAndRun(const std::vector<std::string>& Args, const TCliContext& Io, int& Failed)
{
    CLI::App app{"Vexilock's engines for scripts: passwords, file ciphers, age files, RSA and hashes.", "vexilock-cli"};
    app.set_version_flag("--version", "vexilock-cli " VX_VERSION);
    app.require_subcommand(1);
    int status = kExitOk;
    AddReachableCommands(app, Args, Io, status);

    // The command is the first word: the program takes no option before it but --help and --version.
    const bool dict = !Args.empty() && Args.front() == "dict";
    const auto failed = [&] { return Failed = dict ? kExitUsage : kExitFailed; };
    std::vector<std::string> reversed(Args.rbegin(), Args.rend()); // CLI11 takes the words last first
    try {
        app.parse(reversed);
    } catch (const CLI::Success& e) {
        return app.exit(e, Io.Out, Io.Err);
    } catch (const CLI::ParseError& e) {
        app.exit(e, Io.Out, Io.Err);
        return kExitUsage;
    } catch (const TUsageError& e) {
        Io.Err << "vexilock-cli: " << e.what() << '\n';
        return kExitUsage;
    } catch (const Exception& e) {
        Io.Err << "vexilock-cli: " << e.what() << (e.SystemReason().empty() ? "" : ": " + e.SystemReason()) << '\n';
        return failed();
    } catch (const std::bad_alloc&) {
        Io.Err << "vexilock-cli: out of memory\n";
        return failed();
    }
    failed();
    return status;
}

// Converter's result for Text; a character without a Windows-1251 byte is a usage error naming Option.
template <class TBytes>
TBytes ConvertArgument(TBytes (*Converter)(std::string_view), const std::string& Text, const char* Option)
{
    try {
        return Converter(Text);
    } catch (const EConvertError& e) {
        throw TUsageError(std::string(Option) + ": " + e.what());
    }
}

// No password is longer; a first line past it is no password, and an endless input is not read on.
constexpr std::size_t kLongestPasswordLine = 65536;

} // namespace

int RunCli(const std::vector<std::string>& Args, int InFd, int OutFd, int ErrFd)
{
    TDescriptorStream out(OutFd), err(ErrFd);
    int failed = kExitFailed;
    int status = ParseAndRun(Args, {InFd, OutFd, out, err, ErrFd}, failed);
    // As coreutils do: output that did not reach its destination is a failure.
    if (const int failure = out.FlushFailure(); failure != 0) {
        err << "vexilock-cli: write error: " << SystemReason(failure) << '\n';
        status = failed;
    }
    err.flush();
    return status;
}

std::string ArgumentToCp1251(const std::string& Text, const char* Option)
{
    return ConvertArgument(Utf8ToCp1251, Text, Option);
}

TSecretBytes SecretArgumentToCp1251(const std::string& Text, const char* Option)
{
    return ConvertArgument(SecretUtf8ToCp1251, Text, Option);
}

std::string PasswordLine(int In)
{
    std::string line;
    char byte;
    for (;;) {
        const ssize_t got = ::read(In, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Exception("Cannot read standard input: " + SystemReason(errno));
        if (got == 0 && line.empty())
            throw TUsageError("no PASSWORD given and standard input is empty");
        if (got == 0 || byte == '\n' || byte == '\r')
            return line;
        if (line.size() == kLongestPasswordLine)
            throw TUsageError("the first line of standard input is longer than any password");
        line += byte;
    }
}
