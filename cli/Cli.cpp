// Cli.cpp: the top-level parser and the mapping of errors to exit statuses.
#include "cli/Cli.h"

#include "common/Cp1251.h"
#include "common/Exception.h"

#include <CLI/CLI.hpp>
#include <ostream>

int RunCli(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err)
{
    CLI::App app{"Vexilock's engines for scripts: passwords, file ciphers, RSA and hashes.", "vexilock-cli"};
    app.set_version_flag("--version", "vexilock-cli " VX_VERSION);
    app.require_subcommand(1);
    const TCliContext io{In, Out, Err};
    int status = kExitOk;
    AddPasswordCommand(app, io, status);
    AddRsaCommand(app, io, status);
    AddHashCommand(app, io, status);
    AddCipherCommands(app, io, status);
    AddXorCommand(app, io, status);
    AddDictCommand(app, io, status);

    std::vector<std::string> reversed(Args.rbegin(), Args.rend()); // CLI11 takes the words last first
    try {
        app.parse(reversed);
    } catch (const CLI::Success& e) {
        return app.exit(e, Out, Err);
    } catch (const CLI::ParseError& e) {
        app.exit(e, Out, Err);
        return kExitUsage;
    } catch (const TUsageError& e) {
        Err << "vexilock-cli: " << e.what() << '\n';
        return kExitUsage;
    } catch (const Exception& e) {
        Err << "vexilock-cli: " << e.what() << '\n';
        return kExitFailed;
    }
    return status;
}

std::string ArgumentToCp1251(const std::string& Text, const char* Option)
{
    try {
        return Utf8ToCp1251(Text);
    } catch (const EConvertError& e) {
        throw TUsageError(std::string(Option) + ": " + e.what());
    }
}
