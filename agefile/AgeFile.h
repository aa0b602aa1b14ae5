#pragma once
// Files in the age v1 format (age-encryption.org/v1), beside the block ciphers' own files: a textual
// header that wraps a random file key for a passphrase (scrypt) or for X25519 recipients, then the
// payload in 64 KiB chunks, each sealed with ChaCha20-Poly1305, optionally in ASCII armor. Every
// primitive comes from libsodium; only the format is written here. Files of any size stream through
// flat memory, and nothing of the payload is released before the header's MAC is checked and each
// chunk's tag has passed.
#include "agefile/AgeError.h"
#include "agefile/AgeKeys.h"
#include "common/AtomicOutput.h"
#include "common/FileDescriptors.h"
#include "common/Progress.h"
#include "common/SecureWipe.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Age {

// The work factor written (as `age` writes it: one unwrap takes about a second) and the largest one
// read: a hostile file could otherwise ask for hours of work and gigabytes of memory.
inline constexpr int kScryptLogN = 18;
inline constexpr int kMaxScryptLogN = 22;

// What a file is encrypted for: one passphrase, or one or more recipients.
struct TEncryption
{
    const TSecretBytes* Passphrase = nullptr; // when set, the only recipient; never empty
    std::vector<TRecipient> Recipients;
    bool Armor = false;           // ASCII armor instead of binary
    int ScryptLogN = kScryptLogN; // tests give a small one
};

// What may open a file: identities for X25519 stanzas, and a passphrase asked for only when the
// header holds an scrypt stanza.
struct TDecryption
{
    std::vector<TIdentity> Identities;
    std::function<TSecretBytes()> AskPassphrase; // empty: a passphrase file fails with PassphraseNeeded
    int MaxScryptLogN = kMaxScryptLogN;
};

// Encrypts everything Input holds into Output and commits it. Names are those the messages give ("-"
// for standard input or output). Failures throw EAgeError or the project's file errors (Exception with
// the system's reason); Output is then left uncommitted. OnProgress counts input bytes; throwing from
// it cancels.
void EncryptStream(TInputStream Input, const std::string& InputName, TOutputFile& Output, const std::string& OutputName,
                   const TEncryption& Encryption, const TProgressCallback& OnProgress = {});
// Decrypts Input (binary or armored, told by its first bytes) into Output and commits it once every
// chunk has passed. Written directly (standard output), Output receives each chunk only after its tag
// passed, so a failure leaves it holding a verified prefix.
void DecryptStream(TInputStream Input, const std::string& InputName, TOutputFile& Output, const std::string& OutputName,
                   const TDecryption& Decryption, const TProgressCallback& OnProgress = {});

// The same between named files: refuses one file under two names, opens both (a missing input says
// so), and replaces Output only when the whole job succeeded.
void EncryptFile(const std::string& Input, const std::string& Output, const TEncryption& Encryption,
                 const TProgressCallback& OnProgress = {});
void DecryptFile(const std::string& Input, const std::string& Output, const TDecryption& Decryption,
                 const TProgressCallback& OnProgress = {});

// What the first bytes of a file say it is: the block-cipher windows offer age for an age file, and
// decryption tells armor from binary by them.
enum class TAgeKind { NotAge, Binary, Armored };
TAgeKind AgeKindOf(std::string_view FirstBytes);
// The same for a named file; NotAge when it cannot be read.
TAgeKind AgeKindOfFile(const std::string& Name);

} // namespace Age
