// DictCommand.cpp: `vexilock-cli dict`, the dictionary check of one password.
#include "cli/Cli.h"
#include "common/Exception.h"
#include "common/Files.h"
#include "common/Texts.h"
#include "passwords/WordList.h"

#include <CLI/CLI.hpp>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

namespace {

struct TDictOptions
{
    std::string Dict;
    std::optional<std::string> Password;
};

// The first line of In, ended as a word-list line is: by CR LF, a lone CR or a lone LF.
std::string PasswordLine(std::istream& In)
{
    std::string line;
    if (!std::getline(In, line))
        throw TUsageError("no PASSWORD given and standard input is empty");
    return line.substr(0, line.find('\r'));
}

int RunDict(const TDictOptions& Options, const TCliContext& Io)
{
    const std::string password = Options.Password ? ArgumentToCp1251(*Options.Password, "PASSWORD")
                                                  : ArgumentToCp1251(PasswordLine(Io.In), "standard input");
    if (!FileExists(Options.Dict))
        throw Exception(std::string(Texts::kDictionaryNotFound));
    const TWordList list = TWordList::LoadFromFile(Options.Dict);
    Io.Out << Texts::kLineCount << list.Count() << '\n';
    const bool found = list.Find(password);
    Io.Out << (found ? Texts::kPasswordFound : Texts::kPasswordNotFound) << '\n';
    return found ? kExitOk : kExitFailed;
}

} // namespace

void AddDictCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<TDictOptions>();
    CLI::App* cmd = App.add_subcommand("dict", "Tell whether a password is a whole line of a word list.");
    cmd->add_option("--dict", options->Dict, "Word-list file, one word per line (Windows-1251)")->required();
    cmd->add_option("PASSWORD", options->Password, "Password to look for; without it, one line of standard input");
    cmd->callback([options, &Io, &Status] { Status = RunDict(*options, Io); });
}
