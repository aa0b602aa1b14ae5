// PassphraseCommand.cpp: `vexilock-cli passphrase`.
#include "cli/Cli.h"
#include "passwords/Passphrase.h"
#include "passwords/PassphraseLists.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

namespace {

struct TPassphraseCommandOptions
{
    TPassphraseSettings Settings;
    std::string List = "en";
    int Count = 1;
};

int RunPassphrase(const TPassphraseCommandOptions& Options, const TCliContext& Io)
{
    std::optional<TPassphraseList> userList;
    std::span<const std::string_view> words;
    if (Options.List == "en")
        words = EnglishWords();
    else if (Options.List == "uk")
        words = UkrainianWords();
    else {
        userList = TPassphraseList::FromFile(Options.List);
        words = userList->Words();
        if (words.size() < kUserListAdvised)
            Io.Err << "vexilock-cli: warning: \"" << Options.List << "\" has only " << words.size()
                   << " distinct words; a list of at least " << kUserListAdvised << " makes stronger passphrases\n";
    }
    for (int i = 0; i < Options.Count; ++i)
        Io.Out << GeneratePassphrase(words, Options.Settings, SystemDraw) << '\n';
    // Rounded down, as the generator's figure is: never more than the draw gives.
    char bits[32];
    std::snprintf(bits, sizeof bits, "%.1f", std::floor(PassphraseEntropy(words.size(), Options.Settings) * 10) / 10);
    Io.Err << "vexilock-cli: " << bits << " bits of entropy per passphrase (" << Options.Settings.Words
           << " words from a list of " << words.size() << ")\n";
    return kExitOk;
}

} // namespace

void AddPassphraseCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<TPassphraseCommandOptions>();
    CLI::App* cmd = App.add_subcommand("passphrase", "Generate a passphrase of words drawn from a list and print it.");
    cmd->add_option("--words", options->Settings.Words, "Number of words")
        ->check(CLI::Range(3, 20))
        ->capture_default_str();
    cmd->add_option("--separator", options->Settings.Separator, "Text between the words (may be empty)")
        ->capture_default_str();
    cmd->add_flag("--capitalise", options->Settings.Capitalise, "First letter of every word as a capital");
    cmd->add_flag("--number", options->Settings.Number, "Append one digit 0-9 to one word");
    cmd->add_option("--list", options->List,
                    "uk (Ukrainian), en (the EFF large list) or a UTF-8 FILE of at least 1000 words, one a line")
        ->capture_default_str();
    cmd->add_option("--count", options->Count, "Number of passphrases")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    cmd->callback([options, &Io, &Status] { Status = RunPassphrase(*options, Io); });
}
