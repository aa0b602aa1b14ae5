// AgeCommand.cpp: `vexilock-cli age encrypt | decrypt | keygen`, files in the age v1 format that `age`
// reads and writes, for a passphrase or for X25519 recipients.
#include "agefile/AgeFile.h"
#include "agefile/AgeKeys.h"
#include "cli/Cli.h"
#include "cli/CommandLineFiles.h"
#include "cli/Passphrase.h"
#include "common/FileErrorText.h"
#include "common/FileIdentity.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>

namespace {

// No identity or recipients file is longer; a longer one is refused unread.
constexpr std::size_t kMaxAgeKeysFile = 1 << 20;

struct TAgeOptions
{
    bool Passphrase = false, Armor = false;
    std::vector<std::string> Recipients, RecipientsFiles, IdentityFiles;
    std::optional<std::string> PassphraseFile;
    std::string Input, Output;
    std::string KeyOutput = "-";
};

// A file a run reads besides INPUT, and what a message calls it.
struct TAgeKeyInput
{
    std::string Name;
    std::string What;
};

std::vector<TAgeKeyInput> KeyInputsOf(const std::vector<std::string>& Names, const char* What)
{
    std::vector<TAgeKeyInput> inputs;
    for (const std::string& name : Names)
        inputs.push_back({name, "the " + std::string(What) + (name == "-" ? "" : " \"" + name + '"')});
    return inputs;
}

// Refused before anything is read or created: a "-" on a closed standard stream, standard input asked
// to hold two files, a FIFO as INPUT, and an output that would replace INPUT or a key.
void RefuseAgeFiles(const TAgeOptions& Options, const std::vector<TAgeKeyInput>& Keys, const TCliContext& Io)
{
    const auto fromStandardInput = [](const TAgeKeyInput& Key) { return Key.Name == "-"; };
    RefuseClosedStandardStreams({Options.Input, std::ranges::any_of(Keys, fromStandardInput) ? "-" : ""},
                                {Options.Output}, Io);
    RefuseFifoInput(Options.Input);
    std::vector<std::string> readers;
    if (Options.Input == "-")
        readers.push_back("INPUT");
    for (const TAgeKeyInput& key : Keys)
        if (key.Name == "-")
            readers.push_back(key.What);
    if (readers.size() > 1)
        throw TUsageError("standard input cannot hold both " + readers[0] + " and " + readers[1]);
    for (const TAgeKeyInput& key : Keys)
        RefuseOutputThatIs(Options.Output, key.Name, Io, key.What.c_str());
    // Two named files are the engine's to compare.
    if (Options.Input == "-" || Options.Output == "-")
        RefuseOutputThatIs(Options.Output, Options.Input, Io, "INPUT");
}

// An identity or recipients file, whole; the engine's complaint about a line names the file.
template <class TParse>
auto ParseKeysFile(const TAgeKeyInput& File, const TCliContext& Io, TParse Parse)
{
    const TSecretBytes text = ReadKeyFile(File.Name, Io, kMaxAgeKeysFile + 1);
    if (text.size() > kMaxAgeKeysFile)
        throw Exception(File.What + " is longer than 1 MiB, which no keys file is");
    try {
        return Parse(text);
    } catch (const Age::EAgeError& e) {
        throw Age::EAgeError(e.Failure(), File.What + ": " + e.what());
    }
}

// Named files go to the engine, which compares them and replaces OUTPUT only with a whole result;
// "-" streams standard input or output.
template <class TSpec>
void RunAgeJob(void (*FileJob)(const std::string&, const std::string&, const TSpec&, const TProgressCallback&),
               void (*StreamJob)(TInputStream, const std::string&, TOutputFile&, const std::string&, const TSpec&,
                                 const TProgressCallback&),
               const TSpec& Spec, const TAgeOptions& Options, const TCliContext& Io)
{
    if (Options.Input != "-" && Options.Output != "-")
        return FileJob(Options.Input, Options.Output, Spec, {});
    const TNamedInput input = OpenNamedInput(Options.Input, Io);
    TOutputFile output = OpenNamedOutput(Options.Output, Io);
    StreamJob(input.Stream, Options.Input, output, Options.Output, Spec, {});
}

int RunAgeEncrypt(const TAgeOptions& Options, const TCliContext& Io)
{
    if (Options.Passphrase == (!Options.Recipients.empty() || !Options.RecipientsFiles.empty()))
        throw TUsageError("give either -p or recipients (-r RECIPIENT, -R FILE)");
    std::vector<TAgeKeyInput> keys = KeyInputsOf(Options.RecipientsFiles, "recipients file");
    if (Options.PassphraseFile)
        keys.push_back({*Options.PassphraseFile, "the passphrase file"});
    RefuseAgeFiles(Options, keys, Io);

    Age::TEncryption encryption;
    encryption.Armor = Options.Armor;
    TSecretBytes passphrase;
    if (Options.Passphrase) {
        passphrase = ReadPassphrase(Options.PassphraseFile, TPassphraseUse::Encrypt, Io);
        encryption.Passphrase = &passphrase;
    }
    for (const std::string& recipient : Options.Recipients)
        encryption.Recipients.push_back(Age::ParseRecipient(recipient));
    for (const TAgeKeyInput& file : KeyInputsOf(Options.RecipientsFiles, "recipients file")) {
        const std::vector<Age::TRecipient> recipients = ParseKeysFile(file, Io, Age::ParseRecipients);
        encryption.Recipients.insert(encryption.Recipients.end(), recipients.begin(), recipients.end());
    }
    RunAgeJob(Age::EncryptFile, Age::EncryptStream, encryption, Options, Io);
    return kExitOk;
}

int RunAgeDecrypt(const TAgeOptions& Options, const TCliContext& Io)
{
    std::vector<TAgeKeyInput> keys = KeyInputsOf(Options.IdentityFiles, "identity file");
    if (Options.PassphraseFile)
        keys.push_back({*Options.PassphraseFile, "the passphrase file"});
    RefuseAgeFiles(Options, keys, Io);

    Age::TDecryption decryption;
    for (const TAgeKeyInput& file : KeyInputsOf(Options.IdentityFiles, "identity file")) {
        std::vector<Age::TIdentity> identities = ParseKeysFile(file, Io, Age::ParseIdentities);
        std::ranges::move(identities, std::back_inserter(decryption.Identities));
    }
    // Asked only for a file encrypted with a passphrase, which its header tells.
    decryption.AskPassphrase = [&Options, &Io] {
        return ReadPassphrase(Options.PassphraseFile, TPassphraseUse::Decrypt, Io);
    };
    RunAgeJob(Age::DecryptFile, Age::DecryptStream, decryption, Options, Io);
    return kExitOk;
}

int RunAgeKeygen(const TAgeOptions& Options, const TCliContext& Io)
{
    RefuseClosedStandardStreams({}, {Options.KeyOutput}, Io);
    // As age-keygen: an identity is never replaced, since every file encrypted to it would go with it.
    if (Options.KeyOutput != "-" && FileKind(Options.KeyOutput) == TFileKind::Regular)
        ThrowSystemFileError("Cannot create file", Options.KeyOutput, EEXIST);
    const Age::TIdentity identity = Age::TIdentity::Generate();
    WriteNamedFile(Options.KeyOutput, Age::IdentityFileText(identity, std::time(nullptr)), Io,
                   TNewFileAccess::OwnerOnly);
    if (Options.KeyOutput != "-")
        Io.Err << "Public key: " << Age::RecipientText(identity.Recipient()) << '\n';
    return kExitOk;
}

void AddAgeInputOutput(CLI::App& Command, TAgeOptions& Options)
{
    Command
        .add_option("--passphrase-file", Options.PassphraseFile,
                    "File whose first line is the passphrase: - for standard input, a FIFO or <(...) too")
        ->transform(InputArgument);
    Command.add_option("INPUT", Options.Input, "Input file, - for standard input")
        ->transform(InputArgument)
        ->required();
    Command.add_option("OUTPUT", Options.Output, "Output file, - for standard output")
        ->transform(OutputArgument)
        ->required();
}

} // namespace

void AddAgeCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<TAgeOptions>();
    CLI::App* age = App.add_subcommand("age", "Encrypt and decrypt files in the age format, and make age keys.");
    age->require_subcommand(1);

    CLI::App* encrypt = age->add_subcommand("encrypt", "Encrypt INPUT into OUTPUT for a passphrase or recipients.");
    auto* passphrase = encrypt->add_flag("-p,--passphrase", options->Passphrase,
                                         "Encrypt with a passphrase, typed twice on the terminal");
    auto* recipient = encrypt->add_option("-r,--recipient", options->Recipients, "Recipient age1..., repeatable")
                          ->allow_extra_args(false);
    auto* recipientsFile =
        encrypt->add_option("-R,--recipients-file", options->RecipientsFiles, "File of recipients, one a line")
            ->allow_extra_args(false)
            ->transform(InputArgument);
    passphrase->excludes(recipient)->excludes(recipientsFile);
    encrypt->add_flag("-a,--armor", options->Armor, "Write ASCII armor (PEM) instead of binary");
    AddAgeInputOutput(*encrypt, *options);
    encrypt->get_option("--passphrase-file")->needs(passphrase);
    encrypt->callback([options, &Io, &Status] { Status = RunAgeEncrypt(*options, Io); });

    CLI::App* decrypt = age->add_subcommand("decrypt", "Decrypt an age file INPUT (binary or armored) into OUTPUT.");
    decrypt->add_option("-i,--identity", options->IdentityFiles, "Identity file (as age-keygen writes), repeatable")
        ->allow_extra_args(false)
        ->transform(InputArgument);
    AddAgeInputOutput(*decrypt, *options);
    decrypt->callback([options, &Io, &Status] { Status = RunAgeDecrypt(*options, Io); });

    CLI::App* keygen = age->add_subcommand("keygen", "Generate an identity into a file (0600) or standard output.");
    keygen->add_option("-o,--output", options->KeyOutput, "Identity file to write, - for standard output")
        ->transform(OutputArgument);
    keygen->callback([options, &Io, &Status] { Status = RunAgeKeygen(*options, Io); });
}
