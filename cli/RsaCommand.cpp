// RsaCommand.cpp: `vexilock-cli rsa keygen | encrypt | decrypt`.
#include "cli/Cli.h"
#include "cli/CommandLineFiles.h"
#include "common/FileErrorText.h"
#include "common/FileIdentity.h"
#include "common/SystemRandom.h"
#include "common/WholeFileText.h"
#include "rsa/KeyText.h"
#include "rsa/RSA.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

struct TRsaOptions
{
    std::optional<int> Bits;
    std::string PublicFile, PrivateFile;
    std::string Input = "-", Output = "-";
};

enum class TDirection { Encrypt, Decrypt };

TKeyBits KeyBitsOf(int Bits)
{
    return Bits == 2048 ? kb2048 : Bits == 1024 ? kb1024 : kb0512;
}

// Writes a key text into its output and ends the file, without yet replacing anything.
void WriteKey(TOutputFile& Output, const std::string& Name, const std::string& Text)
{
    if (!WriteChunk(Output.Fd(), reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()) || !Output.Finish())
        ThrowSystemFileError("Cannot write file", Name, errno);
}

int RunKeygen(const TRsaOptions& Options, const TCliContext& Io)
{
    RefuseClosedStandardStreams({}, {Options.PublicFile, Options.PrivateFile}, Io);
    if (Options.PublicFile == Options.PrivateFile || SameDestination(Options.PublicFile, Options.PrivateFile))
        throw TUsageError("--public and --private name the same file");
    TRSA rsa;
    rsa.SetKeyBits(KeyBitsOf(*Options.Bits));
    // The seeds carry the keys' unpredictability: the generator that GenerateKeys mixes them with
    // starts from the time of day.
    TBigNumber seed1, seed2;
    SystemRandomBytes(seed1.data(), sizeof seed1);
    SystemRandomBytes(seed2.data(), sizeof seed2);
    rsa.GenerateKeys(seed1, seed2);
    SecureWipe(seed1.data(), sizeof seed1);
    SecureWipe(seed2.data(), sizeof seed2);
    // As the window saves them: the bare text, no line break. Both are written whole, then replace
    // the old pair together, so a pair is never half new.
    TOutputFile publicKey = OpenNamedOutput(Options.PublicFile, Io);
    TOutputFile privateKey = OpenNamedOutput(Options.PrivateFile, Io, TNewFileAccess::OwnerOnly);
    WriteKey(publicKey, Options.PublicFile, rsa.PublicKey());
    WriteKey(privateKey, Options.PrivateFile, rsa.PrivateKey());
    TOutputFile* const pair[] = {&privateKey, &publicKey};
    if (const std::optional<std::size_t> failed = CommitTogether(pair))
        ThrowSystemFileError("Cannot write file", *failed == 0 ? Options.PrivateFile : Options.PublicFile, errno);
    return kExitOk;
}

int RunCipher(TDirection Direction, const TRsaOptions& Options, const TCliContext& Io)
{
    const bool encrypt = Direction == TDirection::Encrypt;
    const std::string& keyFile = encrypt ? Options.PublicFile : Options.PrivateFile;
    // Refused before anything is read or created, so no input is ever lost, whether it comes by
    // name or through standard input.
    RefuseClosedStandardStreams({Options.Input, keyFile}, {Options.Output}, Io);
    RefuseFifoInput(Options.Input);
    if (keyFile == "-" && Options.Input == "-")
        throw TUsageError("standard input cannot hold both the key and INPUT");
    RefuseOutputThatIs(Options.Output, Options.Input, Io, "INPUT");
    RefuseOutputThatIs(Options.Output, keyFile, Io, "the key");

    // A key file longer than any key text is refused from what its first bytes already say, unread.
    const TSecretBytes key = ReadKeyFile(keyFile, Io, kLongestKeyText + 3);
    if (key.size() > kLongestKeyText)
        throw EInvalidKey(encrypt ? kPublicKeyIncorrectLength : kPrivateKeyIncorrectLength);
    TRSA rsa;
    // A key of no known size still goes to the component, which says what is wrong with it.
    const std::optional<TKeyBits> keySize = encrypt ? PublicKeyBits(key) : PrivateKeyBits(key);
    rsa.SetKeyBits(Options.Bits ? KeyBitsOf(*Options.Bits) : keySize.value_or(kb0512));
    if (encrypt)
        rsa.SetPublicKey(key);
    else
        rsa.SetPrivateKey(key);

    const std::string input = ReadNamedFile(Options.Input, Io);
    std::string output;
    if (encrypt)
        rsa.EncryptText(input, output);
    else
        rsa.DecryptText(DropTrailingLineBreak(input), output); // a cipher text file may end in a line break
    WriteNamedFile(Options.Output, output, Io);
    return kExitOk;
}

CLI::Option* AddBits(CLI::App& Command, TRsaOptions& Options, const char* Help)
{
    return Command.add_option("--bits", Options.Bits, Help)->check(CLI::IsMember({512, 1024, 2048}));
}

void AddInputOutput(CLI::App& Command, TRsaOptions& Options)
{
    Command.add_option("INPUT", Options.Input, "Input file, - for standard input")
        ->transform(InputArgument)
        ->capture_default_str();
    Command.add_option("OUTPUT", Options.Output, "Output file, - for standard output")
        ->transform(OutputArgument)
        ->capture_default_str();
}

} // namespace

void AddRsaCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<TRsaOptions>();
    CLI::App* rsa = App.add_subcommand("rsa", "Generate RSA keys, encrypt and decrypt texts with them.");
    rsa->require_subcommand(1);

    CLI::App* keygen = rsa->add_subcommand("keygen", "Generate a key pair into two files.");
    AddBits(*keygen, *options, "Key size")->required();
    keygen->add_option("--public", options->PublicFile, "Public key file to write")
        ->transform(OutputArgument)
        ->required();
    keygen->add_option("--private", options->PrivateFile, "Private key file to write")
        ->transform(OutputArgument)
        ->required();
    keygen->callback([options, &Io, &Status] { Status = RunKeygen(*options, Io); });

    CLI::App* encrypt = rsa->add_subcommand("encrypt", "Encrypt INPUT's bytes into a cipher text.");
    encrypt->add_option("--public", options->PublicFile, "Public key file")->transform(InputArgument)->required();
    AddBits(*encrypt, *options, "Key size; defaults to the key's own");
    AddInputOutput(*encrypt, *options);
    encrypt->callback([options, &Io, &Status] { Status = RunCipher(TDirection::Encrypt, *options, Io); });

    CLI::App* decrypt = rsa->add_subcommand("decrypt", "Decrypt INPUT's cipher text into its bytes.");
    decrypt->add_option("--private", options->PrivateFile, "Private key file")->transform(InputArgument)->required();
    AddBits(*decrypt, *options, "Key size; defaults to the key's own");
    AddInputOutput(*decrypt, *options);
    decrypt->callback([options, &Io, &Status] { Status = RunCipher(TDirection::Decrypt, *options, Io); });
}
