// XorCommand.cpp: `vexilock-cli xor`, the XoR window's copy with its key text.
#include "ciphers/XorFile.h"
#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace {

struct TXorOptions
{
    std::string Key, Input, Output;
};

} // namespace

void AddXorCommand(CLI::App& App, const TCliContext&, int& Status)
{
    auto options = std::make_shared<TXorOptions>();
    CLI::App* command = App.add_subcommand("xor", "XOR every byte of INPUT with the key's lowest 8 bits into OUTPUT.");
    command->add_option("--key", options->Key, "Whole number: decimal, or hexadecimal after $, x or 0x")->required();
    command->add_option("INPUT", options->Input, "Input file")->required();
    command->add_option("OUTPUT", options->Output, "Output file")->required();
    command->callback([options, &Status] {
        // A key with no Windows-1251 text is a usage error, as every text argument's is. It is then
        // passed as typed: every valid key is ASCII, and a refusal quotes the text as given.
        ArgumentToCp1251(options->Key, "--key");
        XorFile(options->Input, options->Output, options->Key);
        Status = kExitOk;
    });
}
