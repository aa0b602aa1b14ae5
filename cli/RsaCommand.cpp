// RsaCommand.cpp: `vexilock-cli rsa keygen | encrypt | decrypt | export | import | fingerprint`.
#include "cli/Cli.h"
#include "cli/CommandLineFiles.h"
#include "common/FileErrorText.h"
#include "common/FileIdentity.h"
#include "common/SystemRandom.h"
#include "common/WholeFileText.h"
#include "rsa/KeyText.h"
#include "rsa/PemKeys.h"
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
    std::string PublicPem, PrivatePem, Pem;
    bool Pkcs8 = false;
};

// No key PEM of the sizes the key texts hold comes near this; a longer file is read no further.
constexpr std::size_t kLongestPemFile = 64 * 1024;

enum class TDirection { Encrypt, Decrypt };

TKeyBits KeyBitsOf(int Bits)
{
    return Bits == 2048 ? kb2048 : Bits == 1024 ? kb1024 : kb0512;
}

// Writes a key text into its output and ends the file, without yet replacing anything.
void WriteKey(TOutputFile& Output, const std::string& Name, std::string_view Text)
{
    if (!WriteChunk(Output.Fd(), reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()) || !Output.Finish())
        ThrowSystemFileError("Cannot write file", Name, errno);
}

// A key file longer than any key text is refused from what its first bytes already say, unread.
TSecretBytes ReadRsaKeyFile(const std::string& Name, const TCliContext& Io, bool Public)
{
    TSecretBytes key = ReadKeyFile(Name, Io, kLongestKeyText + 3);
    if (key.size() > kLongestKeyText)
        throw EInvalidKey(Public ? kPublicKeyIncorrectLength : kPrivateKeyIncorrectLength);
    return key;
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

    const TSecretBytes key = ReadRsaKeyFile(keyFile, Io, encrypt);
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

int RunExport(const TRsaOptions& Options, const TCliContext& Io)
{
    const bool exportPrivate = !Options.PrivateFile.empty();
    if (exportPrivate ? Options.PrivatePem.empty() || !Options.PublicPem.empty()
                      : Options.PublicPem.empty() || !Options.PrivatePem.empty() || Options.Pkcs8)
        throw TUsageError(
            "give --public KEY --public-pem PEM, or --private KEY --public KEY --private-pem PEM [--pkcs8]");
    const std::string& pemFile = exportPrivate ? Options.PrivatePem : Options.PublicPem;
    RefuseClosedStandardStreams({Options.PublicFile, Options.PrivateFile}, {pemFile}, Io);
    if (Options.PublicFile == "-" && Options.PrivateFile == "-")
        throw TUsageError("standard input cannot hold both keys");
    RefuseOutputThatIs(pemFile, Options.PublicFile, Io, "the public key");
    if (exportPrivate)
        RefuseOutputThatIs(pemFile, Options.PrivateFile, Io, "the private key");

    const TSecretBytes publicKey = ReadRsaKeyFile(Options.PublicFile, Io, true);
    if (!exportPrivate) {
        WriteNamedFile(pemFile, PublicKeyPem(publicKey), Io);
        return kExitOk;
    }
    const TSecretBytes privateKey = ReadRsaKeyFile(Options.PrivateFile, Io, false);
    const TSecretBytes pem =
        PrivateKeyPem(publicKey, privateKey, Options.Pkcs8 ? TPrivateKeyForm::Pkcs8 : TPrivateKeyForm::Pkcs1);
    WriteNamedFile(pemFile, pem, Io, TNewFileAccess::OwnerOnly);
    return kExitOk;
}

int RunImport(const TRsaOptions& Options, const TCliContext& Io)
{
    RefuseClosedStandardStreams({Options.Pem}, {Options.PublicFile, Options.PrivateFile}, Io);
    if (!Options.PrivateFile.empty() &&
        (Options.PublicFile == Options.PrivateFile || SameDestination(Options.PublicFile, Options.PrivateFile)))
        throw TUsageError("--public and --private name the same file");
    for (const std::string* output : {&Options.PublicFile, &Options.PrivateFile})
        if (!output->empty())
            RefuseOutputThatIs(*output, Options.Pem, Io, "the PEM file");
    const TSecretBytes pem = ReadKeyFile(Options.Pem, Io, kLongestPemFile);
    const TImportedKeys keys = ImportPem(pem);
    if (Options.PrivateFile.empty()) {
        WriteNamedFile(Options.PublicFile, keys.PublicKey, Io);
        return kExitOk;
    }
    if (keys.PrivateKey.empty())
        throw EInvalidKey(kPemPublicOnly);
    // Both are written whole, then replace the old pair together, as keygen writes them.
    TOutputFile publicKey = OpenNamedOutput(Options.PublicFile, Io);
    TOutputFile privateKey = OpenNamedOutput(Options.PrivateFile, Io, TNewFileAccess::OwnerOnly);
    WriteKey(publicKey, Options.PublicFile, keys.PublicKey);
    WriteKey(privateKey, Options.PrivateFile, keys.PrivateKey);
    TOutputFile* const pair[] = {&privateKey, &publicKey};
    if (const std::optional<std::size_t> failed = CommitTogether(pair))
        ThrowSystemFileError("Cannot write file", *failed == 0 ? Options.PrivateFile : Options.PublicFile, errno);
    return kExitOk;
}

int RunFingerprint(const TRsaOptions& Options, const TCliContext& Io)
{
    RefuseClosedStandardStreams({Options.PublicFile}, {}, Io);
    const TSecretBytes key = ReadRsaKeyFile(Options.PublicFile, Io, true);
    // Loaded first, so a text that is no key gets TRSA's own message.
    TRSA rsa;
    rsa.SetKeyBits(PublicKeyBits(key).value_or(kb0512));
    rsa.SetPublicKey(key);
    Io.Out << *PublicKeyFingerprint(key) << '\n';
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

    CLI::App* exportPem = rsa->add_subcommand(
        "export", "Write a key as PEM for other tools: the public key as SubjectPublicKeyInfo, the private key "
                  "as PKCS #1 (or PKCS #8 with --pkcs8) with its CRT parts.");
    exportPem->add_option("--public", options->PublicFile, "Public key file")->transform(InputArgument)->required();
    exportPem->add_option("--private", options->PrivateFile, "Private key file")->transform(InputArgument);
    exportPem->add_option("--public-pem", options->PublicPem, "Public key PEM file to write")
        ->transform(OutputArgument);
    exportPem->add_option("--private-pem", options->PrivatePem, "Private key PEM file to write (mode 0600)")
        ->transform(OutputArgument);
    exportPem->add_flag("--pkcs8", options->Pkcs8, "Write the private key as PKCS #8 (\"PRIVATE KEY\"), not PKCS #1");
    exportPem->callback([options, &Io, &Status] { Status = RunExport(*options, Io); });

    CLI::App* importPem = rsa->add_subcommand(
        "import", "Read a PEM key (public, PKCS #1 or PKCS #8 private) into the program's key files.");
    importPem->add_option("--pem", options->Pem, "PEM file to read")->transform(InputArgument)->required();
    importPem->add_option("--public", options->PublicFile, "Public key file to write")
        ->transform(OutputArgument)
        ->required();
    importPem->add_option("--private", options->PrivateFile, "Private key file to write")->transform(OutputArgument);
    importPem->callback([options, &Io, &Status] { Status = RunImport(*options, Io); });

    CLI::App* fingerprint =
        rsa->add_subcommand("fingerprint", "Print the SHA-256 of the public key's SubjectPublicKeyInfo DER.");
    fingerprint->add_option("--public", options->PublicFile, "Public key file")->transform(InputArgument)->required();
    fingerprint->callback([options, &Io, &Status] { Status = RunFingerprint(*options, Io); });
}
