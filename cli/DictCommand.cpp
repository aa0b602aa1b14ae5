// DictCommand.cpp: `vexilock-cli dict`, the dictionary check of one password.
#include "cli/Cli.h"
#include "common/Exception.h"
#include "common/FileDescriptors.h"
#include "common/FileIdentity.h"
#include "common/Texts.h"
#include "passwords/LeakedList.h"
#include "passwords/LineScanner.h"
#include "passwords/StrengthEstimate.h"
#include "passwords/UserWords.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>

namespace {

struct TDictOptions
{
    std::string Dict;
    std::optional<std::string> Password;
    bool Strength = false;
    bool Count = false; // a leaked list's lines too, which costs a full read of it
};

// Only a name that reaches nothing is a missing list; a folder or a FIFO is there and is named as what
// it is. A file that cannot be opened is refused by its opening, with the reason.
void RefuseWhatIsNoList(const std::string& Name)
{
    switch (FileKind(Name)) {
    case TFileKind::Missing: throw Exception(std::string(Texts::kDictionaryNotFound));
    case TFileKind::Directory: throw Exception(Name + " — це папка");
    case TFileKind::Other: throw Exception(Name + " — не звичайний файл");
    case TFileKind::Regular:
    case TFileKind::Unknown: break;
    }
}

// A leaked-password list: answered from the binary search alone, in milliseconds whatever its size; its
// lines are counted only when asked, since that reads all of it. Looked up first, so a list refused
// costs no count. A password it holds is the user's own word, when Words are wanted: the first an
// attacker with the list would try.
bool ReportLeaked(const TLeakedList& List, const std::string& Password, bool Count, TUserWords* Words,
                  const TCliContext& Io)
{
    const std::optional<std::uint64_t> seen = List.FindPassword(Password).Seen;
    if (Count)
        Io.Out << Texts::kLineCount << List.CountLines() << '\n';
    if (!seen) {
        Io.Out << Texts::kPasswordNotFound << '\n';
        return false;
    }
    Io.Out << Texts::kPasswordFound << '\n' << Texts::kSeenInLeaks << *seen << Texts::kSeenInLeaksTimes << '\n';
    if (Words)
        Words->TakeWholePassword();
    return true;
}

// An ordinary list, streamed: its size costs time, never memory. Its lines inside the password are
// the user's own words, when Words are wanted.
bool ReportWordList(const std::string& Name, const std::string& Password, TUserWords* Words, const TCliContext& Io)
{
    const TInputFile list = OpenInputOrThrow(Name);
    const TWordListScan scan = ScanWordList(list.Handle.Fd(), Name, Password, {}, kWordListBlock, Words);
    Io.Out << Texts::kLineCount << scan.Lines << '\n';
    Io.Out << (scan.Found ? Texts::kPasswordFound : Texts::kPasswordNotFound) << '\n';
    return scan.Found;
}

int RunDict(const TDictOptions& Options, const TCliContext& Io)
{
    const std::string password = Options.Password ? ArgumentToCp1251(*Options.Password, "PASSWORD")
                                                  : ArgumentToCp1251(PasswordLine(Io.InFd), "standard input");
    RefuseWhatIsNoList(Options.Dict);
    // Only the estimate wants the list's words: without it the scan does nothing but its own search.
    std::optional<TUserWords> words;
    if (Options.Strength)
        words.emplace(password);
    TUserWords* const wanted = words ? &*words : nullptr;
    const std::optional<TLeakedList> leaked = TLeakedList::Open(Options.Dict);
    const bool found = leaked ? ReportLeaked(*leaked, password, Options.Count, wanted, Io)
                              : ReportWordList(Options.Dict, password, wanted, Io);
    if (words)
        Io.Out << StrengthText(EstimateStrength(password, words->Words(), found)) << '\n';
    return found ? kExitOk : kExitFailed; // as grep: 1 is "not found", any error 2
}

} // namespace

void AddDictCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<TDictOptions>();
    CLI::App* cmd = App.add_subcommand("dict", "Tell whether a password is a whole line of a word list.");
    cmd->add_option("--dict", options->Dict,
                    "Word-list file, one word per line (Windows-1251), or a leaked-password list of SHA1HEX:COUNT "
                    "lines sorted by hash")
        ->required();
    cmd->add_option("PASSWORD", options->Password, "Password to look for; without it, one line of standard input");
    cmd->add_flag("--strength", options->Strength,
                  "Also print the strength estimate, with the list's words inside the password as the user's own");
    cmd->add_flag("--count", options->Count,
                  "Also count a leaked-password list's lines (a full read); a word list's count is always printed");
    cmd->callback([options, &Io, &Status] { Status = RunDict(*options, Io); });
}
