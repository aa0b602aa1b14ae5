// AgeRecipients.cpp: each wrap is ChaCha20-Poly1305 of the 16-byte file key under a zero nonce, with a
// key that only the recipient can derive again.
#include "agefile/AgeRecipients.h"

#include "agefile/AgeBase64.h"
#include "agefile/Sodium.h"
#include "common/SystemRandom.h"

#include <algorithm>
#include <array>
#include <new>

namespace Age {

namespace {

// The info string for the X25519 wrap key's HKDF; the writer in WrapForRecipient and the reader in
// UnwrapWithIdentities both pass it through X25519WrapKey, so they derive the same key.
constexpr std::string_view kX25519Info = "age-encryption.org/v1/X25519";
constexpr std::string_view kScryptLabel = "age-encryption.org/v1/scrypt";
// The 16-byte file key plus libsodium's 16-byte Poly1305 tag gives 32 bytes, the one body length
// CheckBody accepts for either stanza type.
constexpr std::size_t kBodySize = kFileKeySize + crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr std::size_t kScryptSaltSize = 16;

[[noreturn]] void Malformed(const std::string& What)
{
    throw EAgeError(TAgeFailure::MalformedHeader, "malformed header: " + What);
}

// The nonce stays fixed while the key changes: each call gets a key derived from fresh random
// bytes, either a new ephemeral scalar or a new salt.
std::vector<std::uint8_t> Seal(const TSecretBytes& FileKey, const TWipedKey& Key)
{
    std::vector<std::uint8_t> body(kBodySize);
    const std::array<std::uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> nonce{};
    // No additional data; the output is the ciphertext followed by the tag, which fills all
    // kBodySize bytes of body.
    crypto_aead_chacha20poly1305_ietf_encrypt(body.data(), nullptr,
                                              reinterpret_cast<const std::uint8_t*>(FileKey.data()), FileKey.size(),
                                              nullptr, 0, nullptr, nonce.data(), Key.Bytes.data());
    return body;
}

// The file key, or nothing when Key does not open Body.
std::optional<TSecretBytes> Open(const std::vector<std::uint8_t>& Body, const TWipedKey& Key)
{
    // Sized for the plain text, which is the body length less the tag; CheckBody has already held
    // every stanza body to 32 bytes, so this is 16.
    TSecretBytes fileKey(kFileKeySize, '\0');
    const std::array<std::uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> nonce{};
    // A non-zero result means the tag did not verify. When trying identities one after another
    // that is an expected outcome, so it is reported as no value rather than thrown.
    if (crypto_aead_chacha20poly1305_ietf_decrypt(reinterpret_cast<std::uint8_t*>(fileKey.data()), nullptr, nullptr,
                                                  Body.data(), Body.size(), nullptr, 0, nonce.data(),
                                                  Key.Bytes.data()) != 0)
        return std::nullopt;
    return fileKey;
}

// The salt is the stanza's 32-byte share followed by the recipient's 32-byte public key, 64 bytes
// in all. The reader rebuilds it from the share it read and its identity's Recipient().
TWipedKey X25519WrapKey(const std::uint8_t* SharedSecret, const std::vector<std::uint8_t>& Share, const TRecipient& To)
{
    std::vector<std::uint8_t> salt(Share);
    salt.insert(salt.end(), To.begin(), To.end());
    return Hkdf({SharedSecret, 32}, salt, kX25519Info);
}

// Each recipient gets its own ephemeral scalar. The share (ephemeral times the base point) goes
// into the stanza, and ephemeral times To gives the shared secret that keys the wrap.
TStanza WrapForRecipient(const TSecretBytes& FileKey, const TRecipient& To)
{
    TWipedKey ephemeral;
    SystemRandomBytes(ephemeral.Bytes.data(), ephemeral.Bytes.size());
    std::vector<std::uint8_t> share(32);
    crypto_scalarmult_base(share.data(), ephemeral.Bytes.data());
    TWipedKey shared;
    // libsodium's scalarmult fails when the product is all zero, as it is for a low-order point,
    // so such a recipient is refused before anything is sealed.
    if (crypto_scalarmult(shared.Bytes.data(), ephemeral.Bytes.data(), To.data()) != 0)
        throw EAgeError(TAgeFailure::MalformedKey, "the recipient " + RecipientText(To) + " is not a usable key");
    return {{"X25519", Base64Encode(share, TBase64Padding::None)},
            Seal(FileKey, X25519WrapKey(shared.Bytes.data(), share, To))};
}

TWipedKey ScryptKey(const TSecretBytes& Passphrase, std::span<const std::uint8_t> Salt, int LogN)
{
    // The salt scrypt sees is the label followed by the 16 random salt bytes.
    std::vector<std::uint8_t> salt(kScryptLabel.begin(), kScryptLabel.end());
    salt.insert(salt.end(), Salt.begin(), Salt.end());
    TWipedKey key;
    // N is 2 to the LogN, with r 8 and p 1; for example, LogN 18 gives N = 262144.
    if (crypto_pwhash_scryptsalsa208sha256_ll(reinterpret_cast<const std::uint8_t*>(Passphrase.data()),
                                              Passphrase.size(), salt.data(), salt.size(), std::uint64_t{1} << LogN, 8,
                                              1, key.Bytes.data(), key.Bytes.size()) != 0)
        throw std::bad_alloc(); // its only failure for sane parameters: no memory for the work factor
    return key;
}

// The stanza's arguments are the type, the salt in unpadded Base64 and the work factor in decimal,
// so LogN 18 is written as "18".
TStanza PassphraseStanza(std::span<const std::uint8_t> Salt, int LogN, std::vector<std::uint8_t> Body)
{
    return {{"scrypt", Base64Encode(Salt, TBase64Padding::None), std::to_string(LogN)}, std::move(Body)};
}

TStanza WrapForPassphrase(const TSecretBytes& FileKey, const TSecretBytes& Passphrase, int LogN)
{
    // Checked before a salt is drawn or scrypt is run.
    if (Passphrase.empty())
        throw EAgeError(TAgeFailure::EmptyPassphrase, "an empty passphrase protects nothing");
    std::vector<std::uint8_t> salt(kScryptSaltSize);
    SystemRandomBytes(salt.data(), salt.size());
    return PassphraseStanza(salt, LogN, Seal(FileKey, ScryptKey(Passphrase, salt, LogN)));
}

void CheckBody(const TStanza& Stanza)
{
    // Stanza.Args[0] is only the type name, used to word the message.
    if (Stanza.Body.size() != kBodySize)
        Malformed("a " + Stanza.Args[0] + " stanza whose body is not 32 bytes");
}

// The decimal work factor, as the format writes it: digits, no leading zero.
int WorkFactor(const std::string& Text)
{
    // "18" passes, while "", "0", "018", "100" and "1a" are refused. Holding the text to two
    // digits keeps the value between 1 and 99, so stoi cannot throw.
    if (Text.empty() || Text.size() > 2 || Text[0] == '0' ||
        !std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Malformed("an scrypt work factor that is not a number from 1 to 99");
    return std::stoi(Text);
}

TSecretBytes UnwrapWithPassphrase(const TStanza& Stanza, const TDecryption& Decryption)
{
    if (Stanza.Args.size() != 3)
        Malformed("an scrypt stanza without exactly a salt and a work factor");
    const std::optional<std::vector<std::uint8_t>> salt = Base64DecodeExactly(Stanza.Args[1], kScryptSaltSize);
    if (!salt)
        Malformed("an scrypt salt that is not 16 bytes in canonical Base64");
    // The syntax, the body length and the work-factor limit are all checked before the passphrase
    // is asked for, so a malformed or too costly stanza fails without a prompt and without running
    // scrypt.
    const int logN = WorkFactor(Stanza.Args[2]);
    CheckBody(Stanza);
    if (logN > Decryption.MaxScryptLogN)
        throw EAgeError(TAgeFailure::WorkFactorTooLarge,
                        "the passphrase's work factor 2^" + std::to_string(logN) + " is above the limit of 2^" +
                            std::to_string(Decryption.MaxScryptLogN) + " this program accepts");
    // An empty callback means the caller cannot supply a passphrase.
    if (!Decryption.AskPassphrase)
        throw EAgeError(TAgeFailure::PassphraseNeeded, "the file is encrypted with a passphrase");
    const TSecretBytes passphrase = Decryption.AskPassphrase();
    std::optional<TSecretBytes> fileKey = Open(Stanza.Body, ScryptKey(passphrase, *salt, logN));
    if (!fileKey)
        throw EAgeError(TAgeFailure::WrongPassphrase, "wrong passphrase");
    return std::move(*fileKey);
}

TSecretBytes UnwrapWithIdentities(const std::vector<TStanza>& Stanzas, const TDecryption& Decryption)
{
    // Every X25519 stanza is tried against every identity in order, and the first that opens
    // returns. Stanzas of other types are skipped, but an X25519 stanza that breaks its rules
    // throws even when a later stanza would match.
    for (const TStanza& stanza : Stanzas) {
        if (stanza.Args[0] != "X25519")
            continue; // another program's recipient type
        const std::optional<std::vector<std::uint8_t>> share =
            stanza.Args.size() == 2 ? Base64DecodeExactly(stanza.Args[1], 32) : std::nullopt;
        if (!share)
            Malformed("an X25519 stanza without exactly one 32-byte share in canonical Base64");
        CheckBody(stanza);
        for (const TIdentity& identity : Decryption.Identities) {
            TWipedKey shared;
            // The identity's secret times the stanza's share equals the writer's ephemeral times
            // the identity's public key, so the same wrap key comes back.
            if (crypto_scalarmult(shared.Bytes.data(), identity.Secret(), share->data()) != 0)
                Malformed("an X25519 share that gives no shared secret");
            std::optional<TSecretBytes> fileKey =
                Open(stanza.Body, X25519WrapKey(shared.Bytes.data(), *share, identity.Recipient()));
            if (fileKey)
                return std::move(*fileKey);
        }
    }
    // Reached when nothing opened; the message says whether any identity was given at all.
    if (Decryption.Identities.empty())
        throw EAgeError(TAgeFailure::NoIdentityMatched,
                        "no identity matched: the file is encrypted to public keys and no identity was given");
    throw EAgeError(TAgeFailure::NoIdentityMatched, "no identity matched");
}

} // namespace

std::vector<TStanza> WrapFileKey(const TSecretBytes& FileKey, const TEncryption& Encryption)
{
    NeedSodium();
    // A passphrase takes precedence: the header then holds the scrypt stanza alone, and Recipients
    // are not used.
    if (Encryption.Passphrase)
        return {WrapForPassphrase(FileKey, *Encryption.Passphrase, Encryption.ScryptLogN)};
    if (Encryption.Recipients.empty())
        throw EAgeError(TAgeFailure::NoRecipients, "no recipient to encrypt to");
    std::vector<TStanza> stanzas;
    for (const TRecipient& recipient : Encryption.Recipients)
        stanzas.push_back(WrapForRecipient(FileKey, recipient));
    return stanzas;
}

TStanza PassphraseStanzaShape(int LogN)
{
    // Zero salt and body of the real lengths, so the Base64 text and body lengths match the stanza
    // that will be written.
    return PassphraseStanza(std::vector<std::uint8_t>(kScryptSaltSize), LogN, std::vector<std::uint8_t>(kBodySize));
}

TSecretBytes UnwrapFileKey(const std::vector<TStanza>& Stanzas, const TDecryption& Decryption)
{
    NeedSodium();
    // Only the first scrypt stanza is found, and the size check below rejects any header where it
    // is not the only stanza, such as scrypt beside X25519.
    const auto scrypt =
        std::find_if(Stanzas.begin(), Stanzas.end(), [](const TStanza& s) { return s.Args[0] == "scrypt"; });
    if (scrypt == Stanzas.end())
        return UnwrapWithIdentities(Stanzas, Decryption);
    if (Stanzas.size() != 1)
        Malformed("an scrypt stanza beside other stanzas");
    return UnwrapWithPassphrase(*scrypt, Decryption);
}

} // namespace Age
