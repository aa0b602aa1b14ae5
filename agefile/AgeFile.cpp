// AgeFile.cpp: a file's header, then its payload; between named files, the project's refusals and
// its atomic output.
#include "agefile/AgeFile.h"

#include "agefile/AgePayload.h"
#include "agefile/AgeRecipients.h"
#include "agefile/Sodium.h"
#include "common/FileErrorText.h"
#include "common/FileIdentity.h"
#include "common/SystemRandom.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace Age {

namespace {

// A full disk may show only when the file is closed.
void CommitOutput(TOutputFile& Output, const std::string& OutputName)
{
    if (!Output.Commit())
        ThrowSystemFileError("Cannot close file", OutputName, errno);
}

// Creating the output would empty the input reached under another name.
void RefuseSameFile(const std::string& Input, const std::string& Output)
{
    if (SameFile(Input, Output))
        throw Exception("Source and destination are the same file: \"" + Input + "\" and \"" + Output + "\"");
}

template <class TJob>
void RunFileJob(const std::string& Input, const std::string& Output, const TJob& Job,
                const TProgressCallback& OnProgress,
                void (*Stream)(TInputStream, const std::string&, TOutputFile&, const std::string&, const TJob&,
                               const TProgressCallback&))
{
    RefuseSameFile(Input, Output);
    const TInputFile input = OpenInputOrThrow(Input);
    TOutputFile output = CreateOutputOrThrow(Output);
    Stream(input.Stream(), Input, output, Output, Job, OnProgress);
}

// The header of a file key wrapped into Stanzas.
std::string HeaderText(const TSecretBytes& FileKey, const std::vector<TStanza>& Stanzas)
{
    const std::string macInput = HeaderMacInput(Stanzas);
    return macInput + HeaderMacLine(HeaderMac(ByteSpan(FileKey), macInput));
}

// Stretching a passphrase takes about a second, as long as sealing a gigabyte. Into a regular file
// written from its start (not appended to), in binary, the payload is sealed meanwhile behind room for
// the header, whose length the stanza's shape gives, and the header is written last.
bool HeaderMayComeLast(const TEncryption& Encryption, int Fd)
{
    if (!Encryption.Passphrase || Encryption.Passphrase->empty() || Encryption.Armor)
        return false;
    struct stat status = {};
    const int flags = ::fcntl(Fd, F_GETFL);
    return ::fstat(Fd, &status) == 0 && S_ISREG(status.st_mode) && flags >= 0 && (flags & O_APPEND) == 0 &&
           ::lseek(Fd, 0, SEEK_CUR) == 0;
}

void SealBehindHeader(TInputStream Input, const std::string& InputName, TOutputFile& Output,
                      const std::string& OutputName, const TEncryption& Encryption, const TSecretBytes& FileKey,
                      const TProgressCallback& OnProgress)
{
    const std::size_t headerSize = HeaderText(FileKey, {PassphraseStanzaShape(Encryption.ScryptLogN)}).size();
    std::future<std::vector<TStanza>> stanzas =
        std::async(std::launch::async, [&] { return WrapFileKey(FileKey, Encryption); });
    Output.Reserve(headerSize + 16 + Input.SizeAtOpen + 16);
    if (::lseek(Output.Fd(), static_cast<off_t>(headerSize), SEEK_SET) < 0)
        ThrowWriteError(OutputName, errno);
    TAgeOutput output(Output.Fd(), OutputName, false);
    EncryptPayload(Input, InputName, output, FileKey, OnProgress);
    const std::string header = HeaderText(FileKey, stanzas.get());
    if (header.size() != headerSize || ::lseek(Output.Fd(), 0, SEEK_SET) < 0)
        ThrowWriteError(OutputName, header.size() != headerSize ? EIO : errno);
    output.Write(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
    // A descriptor the caller keeps (standard output) is left at the end, for whatever it writes next.
    if (::lseek(Output.Fd(), 0, SEEK_END) < 0)
        ThrowWriteError(OutputName, errno);
}

} // namespace

void EncryptStream(TInputStream Input, const std::string& InputName, TOutputFile& Output, const std::string& OutputName,
                   const TEncryption& Encryption, const TProgressCallback& OnProgress)
{
    NeedSodium();
    TSecretBytes fileKey(kFileKeySize, '\0');
    SystemRandomBytes(fileKey.data(), fileKey.size());
    if (HeaderMayComeLast(Encryption, Output.Fd())) {
        SealBehindHeader(Input, InputName, Output, OutputName, Encryption, fileKey, OnProgress);
    } else {
        const std::string header = HeaderText(fileKey, WrapFileKey(fileKey, Encryption));
        // The least the file can take: the header, the nonce, the plain text and one tag.
        Output.Reserve(header.size() + 16 + Input.SizeAtOpen + 16);
        TAgeOutput output(Output.Fd(), OutputName, Encryption.Armor);
        output.Write(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
        EncryptPayload(Input, InputName, output, fileKey, OnProgress);
        output.Finish();
    }
    CommitOutput(Output, OutputName);
}

void DecryptStream(TInputStream Input, const std::string& InputName, TOutputFile& Output, const std::string& OutputName,
                   const TDecryption& Decryption, const TProgressCallback& OnProgress)
{
    NeedSodium();
    TAgeInput input(Input, InputName);
    const THeader header = ReadHeader(input);
    const TSecretBytes fileKey = UnwrapFileKey(header.Stanzas, Decryption);
    const TKey32 mac = HeaderMac(ByteSpan(fileKey), header.MacInput);
    if (sodium_memcmp(mac.data(), header.Mac.data(), mac.size()) != 0)
        throw EAgeError(TAgeFailure::HeaderMacMismatch, "the header's MAC does not match: the header was altered");
    TAgeOutput output(Output.Fd(), OutputName, false);
    DecryptPayload(input, Input.SizeAtOpen, output, fileKey, OnProgress);
    CommitOutput(Output, OutputName);
}

void EncryptFile(const std::string& Input, const std::string& Output, const TEncryption& Encryption,
                 const TProgressCallback& OnProgress)
{
    RunFileJob(Input, Output, Encryption, OnProgress, &EncryptStream);
}

void DecryptFile(const std::string& Input, const std::string& Output, const TDecryption& Decryption,
                 const TProgressCallback& OnProgress)
{
    RunFileJob(Input, Output, Decryption, OnProgress, &DecryptStream);
}

TAgeKind AgeKindOfFile(const std::string& Name)
{
    const TInputFile input = OpenInputFile(Name);
    if (!input.Handle.IsOpen())
        return TAgeKind::NotAge;
    std::string first(4096, '\0');
    const std::optional<std::size_t> n =
        ReadChunk(input.Handle.Fd(), reinterpret_cast<std::uint8_t*>(first.data()), first.size());
    return n ? AgeKindOf(std::string_view(first).substr(0, *n)) : TAgeKind::NotAge;
}

} // namespace Age
