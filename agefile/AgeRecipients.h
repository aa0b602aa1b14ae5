#pragma once
// The two recipient types: the file key wrapped for an X25519 public key, or under a passphrase
// stretched with scrypt, and unwrapped by an identity or the passphrase.
#include "agefile/AgeFile.h"
#include "agefile/AgeHeader.h"

#include <vector>

namespace Age {

inline constexpr std::size_t kFileKeySize = 16;

// Stanzas of a new file: one per recipient, or the passphrase's alone.
std::vector<TStanza> WrapFileKey(const TSecretBytes& FileKey, const TEncryption& Encryption);
// The stanza a passphrase gets, its salt and body zero: as long as the real one, so that a header's
// length is known before the passphrase is stretched.
TStanza PassphraseStanzaShape(int LogN);
// The file key the stanzas hold for Decryption's identities or passphrase. Throws EAgeError:
// MalformedHeader for a stanza of a known type that breaks its rules, WrongPassphrase,
// NoIdentityMatched, PassphraseNeeded, WorkFactorTooLarge.
TSecretBytes UnwrapFileKey(const std::vector<TStanza>& Stanzas, const TDecryption& Decryption);

} // namespace Age
