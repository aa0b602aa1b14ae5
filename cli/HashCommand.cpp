// HashCommand.cpp: `vexilock-cli hash`.
#include "cli/Cli.h"
#include "hash/CryptoAPI.h"
#include "hash/HashTests.h"
#include "hash/HashTypeList.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace {

struct THashOptions
{
    std::string Algo;
    std::optional<std::int32_t> Passes;
    std::optional<std::string> Text;
    std::vector<std::string> Files;
    bool List = false, SelfTest = false;
};

// The label as the window shows it, whatever the letter case typed.
std::uint32_t HashTypeOfLabel(const std::string& Name)
{
    const auto sameLetters = [&](const THashListEntry& entry) {
        return std::ranges::equal(Name, std::string_view(entry.Label),
                                  [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    const auto it = std::ranges::find_if(kHashTypeList, sameLetters);
    if (it == kHashTypeList.end())
        throw TUsageError("--algo " + Name + ": no such hash type; --list shows them");
    return it->HashType;
}

std::string ErrorText(int Code)
{
    std::string text;
    HashErrorToStr(Code, text);
    return text;
}

// A stream in blocks, as a file is read: never held whole.
int HashStream(THashContext& Context, std::istream& In, std::string& Digest)
{
    char block[4096];
    while (In.read(block, sizeof block) || In.gcount() > 0)
        if (const int code = HashUpdate(&Context, block, static_cast<std::uint32_t>(In.gcount())); code != 0)
            return code;
    if (In.bad()) {
        Context.State.reset();
        return HASH_FILEREADERROR;
    }
    return HashFinal(&Context, Digest);
}

// "-" is In; any other name a file.
int DigestOf(const std::string& File, std::istream& In, std::uint32_t HashType, std::optional<std::int32_t> Passes,
             std::string& Digest)
{
    THashContext context;
    if (const int code = HashInit(&context, HashType); code != HASH_NOERROR)
        return code;
    context.Passes = Passes.value_or(context.Passes);
    return File == "-" ? HashStream(context, In, Digest) : HashFileContext(&context, File, Digest);
}

// The digest, and after it the file's name when there is one; or the failure on standard error.
int Print(int Code, const std::string& Digest, const std::string& File, const TCliContext& Io)
{
    if (Code != HASH_NOERROR) {
        Io.Err << "vexilock-cli: " << (File.empty() ? "" : File + ": ") << ErrorText(Code) << '\n';
        return kExitFailed;
    }
    Io.Out << Digest << (File.empty() ? "" : "  " + File) << '\n';
    return kExitOk;
}

int RunDigests(const THashOptions& Options, const TCliContext& Io)
{
    const std::uint32_t hashType = HashTypeOfLabel(Options.Algo);
    if (Options.Passes && !FindHashTypeInfo(hashType)->TakesPasses)
        throw TUsageError("--passes: " + Options.Algo + " takes no passes; only HAVAL and Tiger do");
    if (Options.Text.has_value() == !Options.Files.empty())
        throw TUsageError("give either --text TEXT or FILE... (- for standard input)");
    std::string digest;
    if (Options.Text) {
        std::istringstream text(ArgumentToCp1251(*Options.Text, "--text"));
        return Print(DigestOf("-", text, hashType, Options.Passes, digest), digest, "", Io);
    }
    int status = kExitOk;
    for (const std::string& file : Options.Files) // a failed file does not stop the others
        status = std::max(status, Print(DigestOf(file, Io.In, hashType, Options.Passes, digest), digest, file, Io));
    return status;
}

int RunHash(const THashOptions& Options, const TCliContext& Io)
{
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
    if (Options.Algo.empty())
        throw TUsageError("--algo NAME is required; --list shows the names");
    return RunDigests(Options, Io);
}

} // namespace

void AddHashCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<THashOptions>();
    CLI::App* cmd = App.add_subcommand("hash", "Print the digest of a text or of files with one of the 21 hash types.");
    auto* list = cmd->add_flag("--list", options->List, "Print the 21 hash type names in the window's order");
    auto* selfTest = cmd->add_flag("--self-test", options->SelfTest, "Check every hash type against its test vectors");
    auto* algo = cmd->add_option("--algo", options->Algo, "Hash type, as --list names it; letter case does not matter");
    auto* passes = cmd->add_option("--passes", options->Passes, "Number of passes for HAVAL and Tiger (default 3)");
    auto* text = cmd->add_option("--text", options->Text, "Hash this text's Windows-1251 bytes");
    auto* files = cmd->add_option("FILE", options->Files, "Files to hash, - for standard input");
    for (CLI::Option* other : {algo, passes, text, files}) {
        list->excludes(other);
        selfTest->excludes(other);
    }
    list->excludes(selfTest);
    text->excludes(files);
    cmd->callback([options, &Io, &Status] { Status = RunHash(*options, Io); });
}
