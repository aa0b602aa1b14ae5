// XorCommand.cpp: `vexilock-cli xor`, the XoR window's copy with its key text.
#include "ciphers/XorFile.h"
#include "cli/Cli.h"
#include "cli/CommandLineFiles.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace {

struct TXorOptions
{
    std::string Key, Input, Output;
};

int RunXor(const TXorOptions& Options, const TCliContext& Io)
{
    RefuseClosedStandardStreams({Options.Input}, {Options.Output}, Io);
    RefuseFifoInput(Options.Input);
    // A key with no Windows-1251 text is a usage error, as every text argument's is. It is then
    // passed as typed: every valid key is ASCII, and a refusal quotes the text as given.
    ArgumentToCp1251(Options.Key, "--key");
    if (Options.Input != "-" && Options.Output != "-") {
        XorFile(Options.Input, Options.Output, Options.Key);
        return kExitOk;
    }
    RefuseOutputThatIs(Options.Output, Options.Input, Io, "INPUT");
    const TNamedInput input = OpenNamedInput(Options.Input, Io);
    TOutputFile output = OpenNamedOutput(Options.Output, Io);
    XorStream(input.Stream, Options.Input, output, Options.Output, Options.Key);
    return kExitOk;
}

} // namespace

void AddXorCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<TXorOptions>();
    CLI::App* command = App.add_subcommand("xor", "XOR every byte of INPUT with the key's lowest 8 bits into OUTPUT.");
    command->add_option("--key", options->Key, "Whole number: decimal, or hexadecimal after $, x or 0x")->required();
    command->add_option("INPUT", options->Input, "Input file, - for standard input")
        ->transform(InputArgument)
        ->required();
    command->add_option("OUTPUT", options->Output, "Output file, - for standard output")
        ->transform(OutputArgument)
        ->required();
    command->callback([options, &Io, &Status] { Status = RunXor(*options, Io); });
}
