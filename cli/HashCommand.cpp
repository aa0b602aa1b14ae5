// HashCommand.cpp: `vexilock-cli hash`.
#include "cli/Cli.h"
#include "cli/CommandLineFiles.h"
#include "cli/HashCheck.h"
#include "cli/ProgressLine.h"
#include "common/FileDescriptors.h"
#include "hash/ChecksumList.h"
#include "hash/CryptoAPI.h"
#include "hash/DigestMatch.h"
#include "hash/FolderWalk.h"
#include "hash/HashSet.h"
#include "hash/HashTests.h"
#include "hash/HashTypeList.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// CLI11 fills these fields while it parses, before RunHash reads them in the command's callback.
struct THashOptions
{
    std::string Algo;
    bool All = false, Tag = false, Recursive = false, Warn = false, Progress = false;
    // When --passes is unset, ChooseTypes requests 3 passes.
    std::optional<std::int32_t> Passes;
    std::optional<std::string> Text, Identify;
    std::vector<std::string> Files;
    bool List = false, SelfTest = false;
    THashCheckOptions Check;
};

// The label as the window shows it, whatever the letter case typed.
const THashListEntry& EntryOfLabel(const std::string& Name)
{
    const THashListEntry* entry = FindHashLabel(Name);
    // An unknown label is a usage error, raised while --algo is being split.
    if (!entry)
        throw TUsageError("--algo " + Name + ": no such hash type; --list shows them");
    return *entry;
}

std::string ErrorText(int Code)
{
    std::string text;
    HashErrorToStr(Code, text);
    return text;
}

// Passes outside the range a chosen type's row gives are a usage error.
void CheckPasses(const THashListEntry& Entry, std::optional<std::int32_t> Passes, bool OnlyType)
{
    if (!Passes)
        return;
    const THashTypeInfo& info = *FindHashTypeInfo(Entry.HashType);
    if (!info.TakesPasses()) {
        // OnlyType is true when a single type is named; giving passes to a type that takes none is
        // then an error. With several types or --all, such types simply ignore the passes.
        if (OnlyType)
            throw TUsageError(std::string("--passes: ") + Entry.Label + " takes no passes; only HAVAL and Tiger do");
        return;
    }
    // A value outside the chosen type's range is refused. For example, if HAVAL's row gives 3 to
    // 5, --passes 6 reports "takes 3 to 5 passes".
    const std::int32_t least = info.Passes.Least, most = info.Passes.Most;
    if (*Passes < least || *Passes > most)
        throw TUsageError(std::string("--passes: ") + Entry.Label + " takes " + std::to_string(least) + " to " +
                          std::to_string(most) + " passes");
}

// What to compute: the types named (or all of them), each once, in the window's order.
struct TChosenTypes
{
    std::vector<THashRequest> Requests;
    std::vector<const char*> Labels;
};

TChosenTypes ChooseTypes(const THashOptions& Options)
{
    std::vector<const THashListEntry*> named;
    if (!Options.All) {
        std::string_view rest = Options.Algo;
        // --algo is split at each comma: "md5,sha1" looks up "md5", then "sha1". The loop ends
        // after the piece that has no comma after it.
        for (;;) {
            const std::size_t comma = rest.find(',');
            named.push_back(&EntryOfLabel(std::string(rest.substr(0, comma))));
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    const bool passesOnlyMatterIfSomeTakeThem = Options.All || named.size() > 1;
    if (passesOnlyMatterIfSomeTakeThem && Options.Passes) {
        const auto takesPasses = [](const THashListEntry& e) { return FindHashTypeInfo(e.HashType)->TakesPasses(); };
        // --all counts as including a type that takes passes, without checking the list.
        const bool any = Options.All || std::ranges::any_of(named, [&](auto* e) { return takesPasses(*e); });
        if (!any)
            throw TUsageError("--passes: none of the chosen types takes passes; only HAVAL and Tiger do");
    }
    TChosenTypes chosen;
    // Walking kHashTypeList rather than the named pieces keeps the window's order and takes each
    // type once. "md5,md5" therefore computes a single digest.
    for (const THashListEntry& entry : kHashTypeList) {
        if (!Options.All && std::ranges::find(named, &entry) == named.end())
            continue;
        CheckPasses(entry, Options.Passes, !passesOnlyMatterIfSomeTakeThem);
        // The pass count is sent with every request, including types that take none.
        chosen.Requests.push_back({entry.HashType, Options.Passes.value_or(3)});
        chosen.Labels.push_back(entry.Label);
    }
    return chosen;
}

// The library's code for the whole input, with the system's reason when a file could not be opened
// or read.
struct THashOutcome
{
    int Code = HASH_NOERROR;
    std::string Reason;
    std::vector<THashResult> Results;
};

// Standard input ("-") or a named file, read once for every chosen type.
THashOutcome HashInput(const std::string& File, const TChosenTypes& Types, const THashOptions& Options,
                       const TCliContext& Io)
{
    std::optional<TProgressLine> progress;
    // Standard error being a terminal is passed to TProgressLine. Without --progress, the callback
    // stays empty.
    if (Options.Progress)
        progress.emplace(Io.Err, ::isatty(Io.ErrFd) == 1, File == "-" ? kStandardInput : File);
    const TProgressCallback onProgress = progress ? progress->Callback() : TProgressCallback{};
    THashOutcome outcome;
    // Both calls read the input once for all requested types. Reason receives the system's text
    // when opening or reading fails.
    outcome.Code = File == "-" ? HashStreamSet(Types.Requests, Io.InFd, outcome.Results, onProgress, &outcome.Reason)
                               : HashFileSet(Types.Requests, File, outcome.Results, onProgress, &outcome.Reason);
    return outcome;
}

// One line per type: "<digest>  <file>" as coreutils print it, or "LABEL (<file>) = <digest>" (BSD
// tags) for several types or --tag; a text has no file: its digest alone, or "LABEL = <digest>".
int Print(const THashOutcome& Outcome, const std::string* File, const TChosenTypes& Types, bool Tags,
          const TCliContext& Io)
{
    if (Outcome.Code != HASH_NOERROR) {
        // The error line reads "vexilock-cli: FILE: error text: reason". A text has no FILE part,
        // and the reason is left out when it is empty.
        Io.Err << "vexilock-cli: " << (File ? *File + ": " : "") << ErrorText(Outcome.Code)
               << (Outcome.Reason.empty() ? "" : ": " + Outcome.Reason) << '\n';
        return kExitFailed;
    }
    const std::optional<std::string_view> file = File ? std::optional<std::string_view>(*File) : std::nullopt;
    for (std::size_t i = 0; i < Types.Requests.size(); ++i) {
        // Results are indexed in step with Requests, one result for each requested type.
        const std::string& digest = Outcome.Results[i].Digest;
        Io.Out << (Tags ? BsdTagLine(Types.Labels[i], file, digest) : GnuChecksumLine(file, digest)) << '\n';
    }
    return kExitOk;
}

// The files to hash: each named one, or with --recursive every regular file under a named directory
// (FolderWalk). A directory that cannot be walked is reported and the walk goes on; what is passed
// over is named only with --warn.
std::vector<std::string> FilesToHash(const THashOptions& Options, const TCliContext& Io, int& Status)
{
    // Without -r, the names are hashed exactly as given.
    if (!Options.Recursive)
        return Options.Files;
    std::vector<std::string> files;
    const TFolderWalk walk{
        .OnFile = [&](const std::string& Path) { files.push_back(Path); },
        .OnPassedOver =
            [&](const std::string& Path, const std::string& Why) {
                if (Options.Warn)
                    Io.Err << "vexilock-cli: " << Path << ": passed over: " << Why << '\n';
            },
        .OnUnreadableFolder =
            [&](const std::string& Folder, int Error) {
                Io.Err << "vexilock-cli: " << Folder << ": " << SystemReason(Error) << '\n';
                // An unreadable folder makes the exit status a failure, but the walk goes on with
                // the rest.
                Status = kExitFailed;
            },
    };
    for (const std::string& name : Options.Files) {
        // "-" is not walked; it stays in place as standard input.
        if (name == "-")
            files.push_back(name);
        else
            WalkFolder(name, walk);
    }
    return files;
}

int RunDigests(const THashOptions& Options, const TCliContext& Io)
{
    const TChosenTypes types = ChooseTypes(Options);
    // Several types always print BSD tags, so that each line names its type.
    const bool tags = Options.Tag || types.Requests.size() > 1;
    // Exactly one of the two sources is needed: giving both, or neither, is refused.
    if (Options.Text.has_value() == !Options.Files.empty())
        throw TUsageError("give either --text TEXT or FILE... (- for standard input)");
    if (Options.Text) {
        const std::string text = ArgumentToCp1251(*Options.Text, "--text");
        // A text is hashed in memory and printed without a file name.
        return Print({HASH_NOERROR, {}, HashBufSet(types.Requests, text)}, nullptr, types, tags, Io);
    }
    int status = kExitOk;
    // FilesToHash can already set status to kExitFailed. std::max then keeps the worse of 0 and 1
    // across all files.
    for (const std::string& file : FilesToHash(Options, Io, status)) // a failed file does not stop the others
        status = std::max(status, Print(HashInput(file, types, Options, Io), &file, types, tags, Io));
    return status;
}

// Every type whose digest is as long as the one given, computed in one read; the matches, one a line.
int RunIdentify(const THashOptions& Options, const TCliContext& Io)
{
    const std::optional<std::string> digest = NormalDigest(*Options.Identify);
    if (!digest)
        throw TUsageError("--identify: " + *Options.Identify + " is no hexadecimal digest");
    // Only --text with no FILE, or one FILE without --text, gets through. Text with a file makes
    // both sides true; neither gives false == false; more than one file is refused outright.
    if (Options.Text.has_value() == (Options.Files.size() == 1) || Options.Files.size() > 1)
        throw TUsageError("--identify: give either --text TEXT or one FILE (- for standard input)");
    // The candidates are the types whose digest length matches the given number of hexadecimal
    // digits.
    const std::vector<THashRequest> candidates = IdentifyCandidates(digest->size());
    if (candidates.empty()) {
        Io.Err << "vexilock-cli: no hash type has a digest of " << digest->size() << " hexadecimal digits\n";
        return kExitFailed;
    }
    // Labels stay empty because Print below is called with tags off, and tags are the only use
    // Print makes of labels.
    TChosenTypes types{candidates, {}};
    THashOutcome outcome;
    if (Options.Text)
        outcome.Results = HashBufSet(candidates, ArgumentToCp1251(*Options.Text, "--text"));
    else
        outcome = HashInput(Options.Files.front(), types, Options, Io);
    // An error code can only come from HashInput, which means a FILE was given, so Files.front()
    // exists.
    if (outcome.Code != HASH_NOERROR)
        return Print(outcome, &Options.Files.front(), types, false, Io);
    const std::vector<TDigestMatch> matches = MatchDigest(*digest, candidates, outcome.Results);
    for (const TDigestMatch& match : matches)
        Io.Out << DescribeMatch(match) << '\n';
    if (matches.empty())
        Io.Err << "vexilock-cli: none of the " << candidates.size() << " hash types with a digest of " << digest->size()
               << " hexadecimal digits gives it\n";
    return matches.empty() ? kExitFailed : kExitOk;
}

int RunHash(const THashOptions& Options, const TCliContext& Io)
{
    // Check and the standalone actions come first. Only when none applies are --algo or --all
    // required.
    if (Options.Check.Check)
        return RunHashCheck(Options.Check, Options.Algo, Options.Files, Io);
    if (Options.List) {
        for (const THashListEntry& entry : kHashTypeList)
            Io.Out << entry.Label << '\n';
        return kExitOk;
    }
    if (Options.SelfTest) {
        if (const int code = TestAllHashes(); code != HASH_NOERROR) {
            Io.Err << "vexilock-cli: " << ErrorText(code) << '\n';
            return kExitFailed;
        }
        Io.Out << "ok\n";
        return kExitOk;
    }
    if (Options.Identify)
        return RunIdentify(Options, Io);
    if (Options.Algo.empty() && !Options.All)
        throw TUsageError("--algo NAME or --all is required; --list shows the names");
    return RunDigests(Options, Io);
}

} // namespace

void AddHashCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    // The shared_ptr captured by the callback keeps the options alive after this function returns,
    // until parsing has filled them and the callback runs.
    auto options = std::make_shared<THashOptions>();
    CLI::App* cmd =
        App.add_subcommand("hash", "Print the digests of a text or of files with any of the 21 hash types.");
    auto* list = cmd->add_flag("--list", options->List, "Print the 21 hash type names in the window's order");
    auto* selfTest = cmd->add_flag("--self-test", options->SelfTest, "Check every hash type against its test vectors");
    auto* algo = cmd->add_option("--algo", options->Algo,
                                 "Hash types, as --list names them, separated by commas; letter case does not matter");
    auto* all = cmd->add_flag("--all", options->All, "All 21 types, from one read of each file");
    auto* passes =
        cmd->add_option("--passes", options->Passes, "Number of passes: HAVAL 3 to 5, Tiger 1 to 16 (default 3)");
    auto* tag = cmd->add_flag("--tag", options->Tag, "Print \"NAME (FILE) = DIGEST\" lines, as for several types");
    auto* recursive =
        cmd->add_flag("-r,--recursive", options->Recursive, "Hash the regular files under each directory named");
    auto* warn = cmd->add_flag("--warn", options->Warn,
                               "With -r: name on standard error what is passed over (FIFOs, devices, sockets, "
                               "links to nothing, loops of links, links to directories)")
                     ->needs(recursive);
    auto* progress =
        cmd->add_flag("--progress", options->Progress, "Show bytes, speed and time left on standard error");
    auto* identify = cmd->add_option("--identify", options->Identify,
                                     "Name every type whose digest of the input is DIGEST (any case, blanks, colons)");
    auto* text = cmd->add_option("--text", options->Text, "Hash this text's Windows-1251 bytes");
    auto* files = cmd->add_option("FILE", options->Files, "Files to hash, - for standard input");
    // --list and --self-test take no other option, and neither takes the other.
    for (CLI::Option* other : {algo, all, passes, tag, recursive, warn, progress, identify, text, files}) {
        list->excludes(other);
        selfTest->excludes(other);
    }
    list->excludes(selfTest);
    CLI::Option* check = AddHashCheckOptions(*cmd, options->Check);
    // --check keeps --algo and FILE, which name the lists' GNU type and the lists to check.
    for (CLI::Option* other : {list, selfTest, passes, text, all, tag, recursive, progress, identify})
        check->excludes(other);
    text->excludes(files);
    all->excludes(algo);
    // --identify works out the types itself, so options that choose or format types are refused
    // with it.
    for (CLI::Option* digestsOnly : {algo, all, passes, tag, recursive})
        identify->excludes(digestsOnly);
    // The callback stores the command's exit status in Status, which the caller owns.
    cmd->callback([options, &Io, &Status] { Status = RunHash(*options, Io); });
}
