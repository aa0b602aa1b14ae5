// HashCheck.cpp: `vexilock-cli hash --check`. Lines, warnings and exit status as coreutils'
// sha256sum -c gives them, with every line that cannot be read named with its number and why.
#include "cli/HashCheck.h"

#include "cli/CommandLineFiles.h"
#include "hash/ChecksumList.h"
#include "hash/ChecksumListCheck.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdint>
#include <ostream>

namespace {

// What one list's lines came to.
struct TListTally
{
    std::uint64_t Unreadable = 0, FailedFiles = 0, Mismatched = 0;
    bool AnyEntry = false, AnyMatched = false;
};

// A name as a line of output shows it: escaped as in a checksum line, so that no name can forge a line.
std::string ShownName(const std::string& Name)
{
    bool escaped;
    const std::string shown = EscapeChecksumName(Name, escaped);
    return escaped ? "\\" + shown : shown;
}

void Warn(const std::string& Message, const TCliContext& Io)
{
    Io.Out.flush(); // what was printed before comes before the warning
    Io.Err << "vexilock-cli: " << Message << '\n';
}

// "N thing" or "N things", as the count asks.
std::string Counted(std::uint64_t Count, const char* One, const char* Many)
{
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

// Prints the verdict on one entry and counts it.
void Report(const TChecksumEntry& Entry, const TChecksumVerdict& Verdict, const THashCheckOptions& Options,
            TListTally& Tally, const TCliContext& Io)
{
    const bool missing = Verdict.Kind == TChecksumVerdict::Missing;
    if (missing && Options.IgnoreMissing)
        return;
    const std::string name = ShownName(Entry.Name);
    std::string verdict;
    if (missing || Verdict.Kind == TChecksumVerdict::Unreadable) {
        ++Tally.FailedFiles;
        bool escaped;
        Warn(EscapeChecksumName(Entry.Name, escaped) + ": " + (missing ? SystemReason(ENOENT) : Verdict.Reason), Io);
        verdict = "FAILED open or read";
    } else if (Verdict.Kind == TChecksumVerdict::Mismatched) {
        ++Tally.Mismatched;
        verdict = "FAILED";
    } else {
        Tally.AnyMatched = true;
        if (Options.Quiet)
            return;
        verdict = "OK";
        // Which type matched, where the line left a choice or the digest came in another byte order.
        if (Entry.Types.size() > 1 || Verdict.Match.OtherOrder)
            verdict += " (" + DescribeMatch(Verdict.Match) + ")";
    }
    if (!Options.Status) {
        Io.Out << name << ": " << verdict << '\n';
        Io.Out.flush(); // a long check shows each file as it is done
    }
}

// The summary of one list, as sha256sum -c words it.
void Summarise(const std::string& ListName, const TListTally& Tally, const THashCheckOptions& Options,
               const TCliContext& Io)
{
    if (!Tally.AnyEntry) {
        Warn(ListName + ": no properly formatted checksum lines found", Io);
        return;
    }
    if (Options.Status)
        return;
    if (Tally.Unreadable)
        Warn("WARNING: " + Counted(Tally.Unreadable, "line is", "lines are") + " improperly formatted", Io);
    if (Tally.FailedFiles)
        Warn("WARNING: " + Counted(Tally.FailedFiles, "listed file", "listed files") + " could not be read", Io);
    if (Tally.Mismatched)
        Warn("WARNING: " + Counted(Tally.Mismatched, "computed checksum", "computed checksums") + " did NOT match", Io);
    if (Options.IgnoreMissing && !Tally.AnyMatched)
        Warn(ListName + ": no file was verified", Io);
}

// Checks the files one list names; true when the list passes.
bool CheckList(const std::string& List, const std::vector<THashRequest>& Algo, const THashCheckOptions& Options,
               const TCliContext& Io)
{
    const bool standardInput = List == "-";
    const std::string listName = standardInput ? kStandardInput : List;
    TInputFile file;
    if (!standardInput) {
        // A FIFO, as a shell's <(...) gives one, is read once as it comes: the lines are never read twice.
        file = OpenInputFile(List, TInputKinds::RegularFilesAndFifos);
        if (!file.Handle.IsOpen()) {
            Warn(List + ": " + file.Failure, Io);
            return false;
        }
    }
    const std::vector<THashRequest> untagged = !Algo.empty()   ? Algo
                                               : standardInput ? std::vector<THashRequest>()
                                                               : ChecksumTypesOfListName(List);
    const TChecksumListSource source{.Fd = standardInput ? Io.InFd : file.Handle.Fd(),
                                     .Untagged = untagged,
                                     .InFd = standardInput ? std::nullopt : std::optional(Io.InFd),
                                     .Folder = {}}; // names as given, from the current directory, as coreutils
    TListTally tally;
    const int readError = CheckChecksumList(source, [&](const TChecksumListItem& Item) {
        if (Item.Line.Kind == TChecksumLine::TKind::Unreadable) {
            ++tally.Unreadable;
            if (!Options.Status)
                Warn(listName + ": " + std::to_string(Item.Number) + ": " + Item.Line.Problem, Io);
        } else {
            tally.AnyEntry = true;
            Report(Item.Line.Entry, Item.Verdict, Options, tally, Io);
        }
    });
    if (readError != 0) {
        Warn(listName + ": read error: " + SystemReason(readError), Io);
        return false;
    }
    Summarise(listName, tally, Options, Io);
    return tally.AnyEntry && tally.AnyMatched && tally.Mismatched == 0 && tally.FailedFiles == 0 &&
           (!Options.Strict || tally.Unreadable == 0);
}

} // namespace

CLI::Option* AddHashCheckOptions(CLI::App& Command, THashCheckOptions& Options)
{
    CLI::Option* check = Command.add_flag(
        "-c,--check", Options.Check,
        "Verify the files that checksum lists name (GNU, BSD-tag or SFV lines); FILE... are the lists. GNU lines "
        "take their type from --algo, else from the list's name (.sha256, SHA256SUMS, ...), else from a digest "
        "length only one type has");
    Command.add_flag("--quiet", Options.Quiet, "With --check: print no OK lines")->needs(check);
    Command.add_flag("--status", Options.Status, "With --check: print nothing; the exit status tells")
        ->needs(check)
        ->excludes("--quiet");
    Command.add_flag("--strict", Options.Strict, "With --check: fail a list that has lines which cannot be read")
        ->needs(check);
    Command
        .add_flag("--ignore-missing", Options.IgnoreMissing, "With --check: pass over listed files that do not exist")
        ->needs(check);
    return check;
}

int RunHashCheck(const THashCheckOptions& Options, const std::string& Algo, const std::vector<std::string>& Lists,
                 const TCliContext& Io)
{
    std::vector<THashRequest> algo;
    if (!Algo.empty()) {
        algo = ChecksumTypesOfName(Algo);
        if (algo.empty())
            throw TUsageError("--algo " + Algo + ": no such hash type; --list shows them");
    }
    if (Lists.empty())
        throw TUsageError("--check needs the checksum lists to verify (- for standard input)");
    bool passed = true;
    for (const std::string& list : Lists) // a failed list does not stop the others
        passed = CheckList(list, algo, Options, Io) && passed;
    return passed ? kExitOk : kExitFailed;
}
