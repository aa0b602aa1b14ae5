#pragma once
// X25519 keys in age's text forms: a recipient "age1..." and an identity "AGE-SECRET-KEY-1...", both
// Bech32; identity files as age-keygen writes them and recipients files as age reads them.
#include "agefile/AgeError.h"
#include "common/SecureWipe.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace Age {

// An X25519 public key.
using TRecipient = std::array<std::uint8_t, 32>;

// An X25519 secret key, wiped when it goes.
class TIdentity
{
public:
    // 32 bytes from the system's random source.
    static TIdentity Generate();
    // "AGE-SECRET-KEY-1..." (all upper or all lower case); anything else throws EAgeError(MalformedKey)
    // saying what is wrong, without quoting the secret.
    static TIdentity Parse(std::string_view Text);

    [[nodiscard]] TSecretBytes Text() const; // upper case, as age-keygen writes it
    [[nodiscard]] TRecipient Recipient() const;
    [[nodiscard]] const std::uint8_t* Secret() const;

private:
    TSecretBytes m_secret; // 32 bytes
};

// "age1..." for Key.
std::string RecipientText(const TRecipient& Key);
// An "age1..." text; anything else throws EAgeError(MalformedKey) quoting it.
TRecipient ParseRecipient(std::string_view Text);

// The identities of an identity file: one per line, blank lines and "#" comments skipped; a line
// that is no identity throws EAgeError(MalformedKey) with its line number. At least one.
std::vector<TIdentity> ParseIdentities(std::string_view Contents);
// The recipients of a recipients file, in the same form.
std::vector<TRecipient> ParseRecipients(std::string_view Contents);
// An identity file as age-keygen writes it:
// "# created: 2026-12-13T19:40:00Z\n# public key: age1...\nAGE-SECRET-KEY-1...\n".
TSecretBytes IdentityFileText(const TIdentity& Identity, std::time_t Created);

} // namespace Age
