// HashCommand.cpp: `vexilock-cli hash`.
#include "cli/Cli.h"
#include "common/ChunkFiles.h"
#include "hash/ChecksumLine.h"
#include "hash/CryptoAPI.h"
#include "hash/HashTests.h"
#include "hash/HashTypeList.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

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

// The most passes Tiger is asked for: each pass costs another third of the time of the usual three.
constexpr std::int32_t kMostTigerPasses = 16;

// A hash type's digest with what failed, when something did: the library's code, and the system's
// reason for a file that could not be opened or read.
struct TDigest
{
    int Code = HASH_NOERROR;
    std::string Text, Reason;
};

// The digest once every byte is in, or the code that stopped it.
TDigest Finish(THashContext& Context, int Code)
{
    TDigest digest{Code, {}, {}};
    if (Code == HASH_NOERROR)
        digest.Code = HashFinal(&Context, digest.Text);
    return digest;
}

// A stream in blocks, as a file is read: never held whole. A read error is the file read error (4).
TDigest HashDescriptor(THashContext& Context, int Fd)
{
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kHashReadSize);
    for (;;) {
        const std::optional<std::size_t> got = ReadChunk(Fd, block.get(), kHashReadSize);
        if (!got) {
            Context.State.reset();
            return {HASH_FILEREADERROR, {}, SystemReason(errno)};
        }
        if (*got == 0)
            return Finish(Context, HASH_NOERROR);
        if (const int code = HashUpdate(&Context, block.get(), static_cast<std::uint32_t>(*got)); code != HASH_NOERROR)
            return Finish(Context, code);
    }
}

// The digest of a text, of standard input ("-") or of a named file.
TDigest DigestOf(const std::string& File, const std::string* Text, std::uint32_t HashType,
                 std::optional<std::int32_t> Passes, const TCliContext& Io)
{
    THashContext context;
    if (const int code = HashInit(&context, HashType); code != HASH_NOERROR)
        return {code, {}, {}};
    context.Passes = Passes.value_or(context.Passes);
    if (Text)
        return Finish(context, HashUpdate(&context, Text->data(), static_cast<std::uint32_t>(Text->size())));
    if (File == "-")
        return HashDescriptor(context, Io.InFd);
    TDigest digest;
    digest.Code = HashFileContext(&context, File, digest.Text);
    if (digest.Code == HASH_FILEREADERROR)
        digest.Reason = errno ? SystemReason(errno) : kShrankReason;
    else if (digest.Code == HASH_FILEOPENERROR)
        digest.Reason = OpenInputFile(File).Failure;
    return digest;
}

// The digest, and after it the file's name when there is one; or the failure on standard error.
int Print(const TDigest& Digest, const std::string& File, const TCliContext& Io)
{
    if (Digest.Code != HASH_NOERROR) {
        Io.Err << "vexilock-cli: " << (File.empty() ? "" : File + ": ") << ErrorText(Digest.Code)
               << (Digest.Reason.empty() ? "" : ": " + Digest.Reason) << '\n';
        return kExitFailed;
    }
    if (File.empty()) {
        Io.Out << Digest.Text << '\n';
        return kExitOk;
    }
    bool escaped;
    const std::string name = EscapedFileName(File, escaped);
    Io.Out << (escaped ? "\\" : "") << Digest.Text << "  " << name << '\n';
    return kExitOk;
}

// HAVAL honours 3 to 5 passes and Tiger any number; outside what the type honours is a usage error.
void CheckPasses(std::uint32_t HashType, const std::string& Algo, std::optional<std::int32_t> Passes)
{
    if (!Passes)
        return;
    const THashTypeInfo& info = *FindHashTypeInfo(HashType);
    if (!info.TakesPasses)
        throw TUsageError("--passes: " + Algo + " takes no passes; only HAVAL and Tiger do");
    const bool haval = info.Name.starts_with("HASH_HAVAL");
    const std::int32_t least = haval ? 3 : 1, most = haval ? 5 : kMostTigerPasses;
    if (*Passes < least || *Passes > most)
        throw TUsageError("--passes: " + Algo + " takes " + std::to_string(least) + " to " + std::to_string(most) +
                          " passes");
}

int RunDigests(const THashOptions& Options, const TCliContext& Io)
{
    const std::uint32_t hashType = HashTypeOfLabel(Options.Algo);
    CheckPasses(hashType, Options.Algo, Options.Passes);
    if (Options.Text.has_value() == !Options.Files.empty())
        throw TUsageError("give either --text TEXT or FILE... (- for standard input)");
    if (Options.Text) {
        const std::string text = ArgumentToCp1251(*Options.Text, "--text");
        return Print(DigestOf("", &text, hashType, Options.Passes, Io), "", Io);
    }
    int status = kExitOk;
    for (const std::string& file : Options.Files) // a failed file does not stop the others
        status = std::max(status, Print(DigestOf(file, nullptr, hashType, Options.Passes, Io), file, Io));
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
    auto* passes =
        cmd->add_option("--passes", options->Passes, "Number of passes: HAVAL 3 to 5, Tiger 1 to 16 (default 3)");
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
