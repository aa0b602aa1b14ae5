// CipherCommand.cpp: `vexilock-cli blowfish|rijndael (encrypt|decrypt)`, one command over either
// file cipher component.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "cli/Cli.h"
#include "cli/CommandLineFiles.h"
#include "common/Files.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

namespace {

struct TCipherOptions
{
    std::optional<std::string> Key, KeyFile;
    int KeySize = 192; // as the Rijndael window starts
    std::string Input, Output;
};

// The key's bytes: --key converted as a window converts its key field, or --key-file taken as it is.
std::string KeyBytes(const TCipherOptions& Options, const TCliContext& Io)
{
    if (Options.Key.has_value() == Options.KeyFile.has_value())
        throw TUsageError("give either --key TEXT or --key-file FILE");
    if (Options.Key)
        return ArgumentToCp1251(*Options.Key, "--key");
    return DropTrailingLineBreak(ReadNamedFile(*Options.KeyFile, Io.In));
}

void SetKey(Blowfish::TBlowfish& Cipher, const TCipherOptions&, const std::string& Key)
{
    Cipher.SetKeyText(Key);
}

void SetKey(Rijndael::TRijndael& Cipher, const TCipherOptions& Options, const std::string& Key)
{
    Cipher.SetKeySize(Options.KeySize == 128   ? Rijndael::Small128
                      : Options.KeySize == 256 ? Rijndael::Large256
                                               : Rijndael::Med192);
    Cipher.SetKeyText(Key);
}

template <class TComponent>
int RunFileCipher(bool Encrypt, const TCipherOptions& Options, const TCliContext& Io)
{
    // Refused before anything is read or created: the output would replace the only copy of the key.
    if (Options.KeyFile && SameFile(Options.Output, *Options.KeyFile))
        throw TUsageError("OUTPUT is the same file as the key");
    TComponent cipher;
    SetKey(cipher, Options, KeyBytes(Options, Io));
    if (Encrypt)
        cipher.EncryptFile(Options.Input, Options.Output);
    else
        cipher.DecryptFile(Options.Input, Options.Output);
    return kExitOk;
}

// Adds Name with its encrypt and decrypt subcommands; WithKeySize adds --key-size to both.
template <class TComponent>
void AddFileCipherCommand(CLI::App& App, const char* Name, const char* Help, bool WithKeySize, const TCliContext& Io,
                          int& Status)
{
    auto options = std::make_shared<TCipherOptions>();
    CLI::App* command = App.add_subcommand(Name, Help);
    command->require_subcommand(1);
    for (const bool encrypt : {true, false}) {
        CLI::App* action = command->add_subcommand(
            encrypt ? "encrypt" : "decrypt", encrypt ? "Encrypt INPUT into OUTPUT." : "Decrypt INPUT into OUTPUT.");
        auto* key = action->add_option("--key", options->Key, "Key text");
        auto* keyFile = action->add_option("--key-file", options->KeyFile,
                                           "File whose bytes are the key (one trailing line break dropped)");
        key->excludes(keyFile);
        if (WithKeySize)
            action->add_option("--key-size", options->KeySize, "Key size in bits")
                ->check(CLI::IsMember({128, 192, 256}))
                ->capture_default_str();
        action->add_option("INPUT", options->Input, "Input file")->required();
        action->add_option("OUTPUT", options->Output, "Output file")->required();
        action->callback(
            [options, encrypt, &Io, &Status] { Status = RunFileCipher<TComponent>(encrypt, *options, Io); });
    }
}

} // namespace

void AddCipherCommands(CLI::App& App, const TCliContext& Io, int& Status)
{
    AddFileCipherCommand<Blowfish::TBlowfish>(App, "blowfish", "Encrypt or decrypt a file with Blowfish (ECB).", false,
                                              Io, Status);
    AddFileCipherCommand<Rijndael::TRijndael>(App, "rijndael", "Encrypt or decrypt a file with Rijndael (AES, ECB).",
                                              true, Io, Status);
}
