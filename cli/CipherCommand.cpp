// CipherCommand.cpp: `vexilock-cli blowfish|rijndael (encrypt|decrypt|openssl-command)`, one command
// over either file cipher component.
#include "ciphers/Blowfish.h"
#include "ciphers/OpenSslCommand.h"
#include "ciphers/Rijndael.h"
#include "cli/Cli.h"
#include "cli/CommandLineFiles.h"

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
// No valid key is longer than MaxKey, so a key file is read no further than one byte past it and a
// line break: a longer one is refused by the component with its own message, unread.
TSecretBytes KeyBytes(const TCipherOptions& Options, const TCliContext& Io, std::size_t MaxKey)
{
    if (Options.Key.has_value() == Options.KeyFile.has_value())
        throw TUsageError("give either --key TEXT or --key-file FILE");
    if (Options.Key)
        return SecretArgumentToCp1251(*Options.Key, "--key");
    return ReadKeyFile(*Options.KeyFile, Io, MaxKey + 3);
}

void SetKey(Blowfish::TBlowfish& Cipher, const TCipherOptions&, std::string_view Key)
{
    Cipher.SetKeyText(Key);
}

Rijndael::TKeySize KeySizeOf(const TCipherOptions& Options)
{
    return Options.KeySize == 128 ? Rijndael::Small128 : Options.KeySize == 256 ? Rijndael::Large256 : Rijndael::Med192;
}

void SetKey(Rijndael::TRijndael& Cipher, const TCipherOptions& Options, std::string_view Key)
{
    Cipher.SetKeySize(KeySizeOf(Options));
    Cipher.SetKeyText(Key);
}

Ciphers::TOpenSslCommand OpenSslCommandFor(const Blowfish::TBlowfish&, const TCipherOptions& Options,
                                           std::string_view Key)
{
    return Blowfish::OpenSslCommand(Key, Options.Input, Options.Output);
}

Ciphers::TOpenSslCommand OpenSslCommandFor(const Rijndael::TRijndael&, const TCipherOptions& Options,
                                           std::string_view Key)
{
    return Rijndael::OpenSslCommand(Key, KeySizeOf(Options), Options.Input, Options.Output);
}

std::size_t MaxKeyLength(const Blowfish::TBlowfish&)
{
    return Blowfish::kMaxKeyLength;
}

std::size_t MaxKeyLength(const Rijndael::TRijndael&)
{
    return Rijndael::kMaxKeyLength;
}

// Named files go through the component's own checks; "-" streams standard input or output.
template <class TComponent>
void RunStreams(TComponent& Cipher, bool Encrypt, const TCipherOptions& Options, const TCliContext& Io)
{
    if (Options.Input != "-" && Options.Output != "-") {
        Encrypt ? Cipher.EncryptFile(Options.Input, Options.Output) : Cipher.DecryptFile(Options.Input, Options.Output);
        return;
    }
    TInputFile file;
    TInputStream input{Io.InFd, 0};
    if (Options.Input != "-") {
        file = TComponent::OpenInput(Options.Input);
        input = file.Stream();
    }
    TOutputFile output =
        Options.Output == "-" ? TOutputFile::OnDescriptor(Io.OutFd) : TComponent::CreateOutput(Options.Output);
    Encrypt ? Cipher.EncryptStream(input, output) : Cipher.DecryptStream(input, output);
}

template <class TComponent>
int RunFileCipher(bool Encrypt, const TCipherOptions& Options, const TCliContext& Io)
{
    // Refused before anything is read or created: the output would replace the only copy of the key
    // or of the input, which may come by name or through standard input. Two named files are the
    // component's to compare.
    RefuseClosedStandardStreams({Options.Input, Options.KeyFile.value_or("")}, {Options.Output}, Io);
    RefuseFifoInput(Options.Input);
    if (Options.KeyFile) {
        if (*Options.KeyFile == "-" && Options.Input == "-")
            throw TUsageError("standard input cannot hold both the key and INPUT");
        RefuseOutputThatIs(Options.Output, *Options.KeyFile, Io, "the key");
    }
    if (Options.Input == "-" || Options.Output == "-")
        RefuseOutputThatIs(Options.Output, Options.Input, Io, "INPUT");
    TComponent cipher;
    SetKey(cipher, Options, KeyBytes(Options, Io, MaxKeyLength(cipher)));
    RunStreams(cipher, Encrypt, Options, Io);
    return kExitOk;
}

// Prints the openssl command that decrypts the named INPUT into OUTPUT; names are only printed, never
// opened. A key openssl cannot take fails with the reason.
template <class TComponent>
int PrintOpenSslCommand(const TCipherOptions& Options, const TCliContext& Io)
{
    RefuseClosedStandardStreams({Options.KeyFile.value_or("")}, {}, Io);
    const TComponent cipher;
    const Ciphers::TOpenSslCommand command =
        OpenSslCommandFor(cipher, Options, KeyBytes(Options, Io, MaxKeyLength(cipher)));
    if (command.Refusal)
        throw Exception(command.Refusal);
    Io.Out << command.Line << '\n';
    return kExitOk;
}

// The key options every action of a file cipher takes; WithKeySize adds --key-size.
void AddKeyOptions(CLI::App& Action, TCipherOptions& Options, bool WithKeySize)
{
    auto* key = Action.add_option("--key", Options.Key,
                                  "Key text; every user can read it in the process list, so prefer --key-file");
    auto* keyFile = Action.add_option("--key-file", Options.KeyFile,
                                      "File whose bytes are the key (one trailing line break dropped): - for "
                                      "standard input, a FIFO or <(...) too");
    keyFile->transform(InputArgument);
    key->excludes(keyFile);
    if (WithKeySize)
        Action.add_option("--key-size", Options.KeySize, "Key size in bits")
            ->check(CLI::IsMember({128, 192, 256}))
            ->capture_default_str();
}

// Adds Name with its encrypt, decrypt and openssl-command subcommands.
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
        AddKeyOptions(*action, *options, WithKeySize);
        action->add_option("INPUT", options->Input, "Input file, - for standard input")
            ->transform(InputArgument)
            ->required();
        action->add_option("OUTPUT", options->Output, "Output file, - for standard output")
            ->transform(OutputArgument)
            ->required();
        action->callback(
            [options, encrypt, &Io, &Status] { Status = RunFileCipher<TComponent>(encrypt, *options, Io); });
    }
    CLI::App* openssl = command->add_subcommand(
        "openssl-command", "Print the openssl command that decrypts INPUT, written by encrypt, into OUTPUT.");
    AddKeyOptions(*openssl, *options, WithKeySize);
    openssl->add_option("INPUT", options->Input, "Encrypted file, as the command names it")->required();
    openssl->add_option("OUTPUT", options->Output, "Decrypted file, as the command names it")->required();
    openssl->callback([options, &Io, &Status] { Status = PrintOpenSslCommand<TComponent>(*options, Io); });
}

} // namespace

void AddCipherCommands(CLI::App& App, const TCliContext& Io, int& Status)
{
    AddFileCipherCommand<Blowfish::TBlowfish>(App, "blowfish", "Encrypt or decrypt a file with Blowfish (ECB).", false,
                                              Io, Status);
    AddFileCipherCommand<Rijndael::TRijndael>(App, "rijndael", "Encrypt or decrypt a file with Rijndael (AES, ECB).",
                                              true, Io, Status);
}
