// AgeKeys.cpp: X25519 keys in Bech32, identity and recipients files.
#include "agefile/AgeKeys.h"

#include "agefile/Bech32.h"
#include "agefile/Sodium.h"
#include "common/SystemRandom.h"

#include <algorithm>
#include <cctype>

namespace Age {

namespace {

// Both prefixes are compared in lower case against what Bech32Decode returns; Text() upper-cases
// the identity only after encoding.
constexpr std::string_view kIdentityHrp = "age-secret-key-";
constexpr std::string_view kRecipientHrp = "age";

[[noreturn]] void Malformed(const std::string& What)
{
    throw EAgeError(TAgeFailure::MalformedKey, What);
}

// Each line that is neither blank nor a "#" comment, with its number, to Take; a refusal gains the number.
template <class TTake>
void ForEachKeyLine(std::string_view Contents, TTake Take)
{
    // Counts every line, blank and comment lines included, so the number in a message matches the
    // line in the file.
    std::size_t number = 0;
    while (!Contents.empty()) {
        const std::size_t end = Contents.find('\n');
        std::string_view line = Contents.substr(0, end);
        // A last line with no line feed is consumed whole.
        Contents.remove_prefix(end == std::string_view::npos ? Contents.size() : end + 1);
        ++number;
        // Trims whitespace at both ends, which includes a "\r", so files with CRLF line ends parse
        // the same way.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.remove_suffix(1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
            line.remove_prefix(1);
        // "#" marks a comment only as the first character after trimming.
        if (line.empty() || line.front() == '#')
            continue;
        // Only EAgeError is caught and rethrown as MalformedKey with the line number in front; any
        // other exception passes through unchanged.
        try {
            Take(line);
        } catch (const EAgeError& e) {
            Malformed("line " + std::to_string(number) + ": " + e.what());
        }
    }
}

} // namespace

TIdentity TIdentity::Generate()
{
    TIdentity identity;
    // The secret is the 32 random bytes as they are; any clamping happens inside libsodium when
    // the bytes are used.
    identity.m_secret.resize(32);
    SystemRandomBytes(identity.m_secret.data(), identity.m_secret.size());
    return identity;
}

TIdentity TIdentity::Parse(std::string_view Text)
{
    const std::optional<TBech32> decoded = Bech32Decode(Text);
    // The message does not quote Text, since it may hold a secret key.
    if (!decoded || decoded->Hrp != kIdentityHrp || decoded->Data.size() != 32)
        Malformed("not an age identity (AGE-SECRET-KEY-1...)");
    TIdentity identity;
    identity.m_secret.assign(decoded->Data.begin(), decoded->Data.end());
    return identity;
}

TSecretBytes TIdentity::Text() const
{
    // The secret is copied into a wiping container, so the copy handed to Bech32Encode is also
    // wiped.
    TSecretBytes text = Bech32Encode(kIdentityHrp, TWipingBytes(m_secret.begin(), m_secret.end()));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

TRecipient TIdentity::Recipient() const
{
    NeedSodium();
    TRecipient key;
    // Derives the public key from the secret by scalar multiplication with the X25519 base point.
    crypto_scalarmult_base(key.data(), Secret());
    return key;
}

const std::uint8_t* TIdentity::Secret() const
{
    return reinterpret_cast<const std::uint8_t*>(m_secret.data());
}

std::string RecipientText(const TRecipient& Key)
{
    const TSecretBytes text = Bech32Encode(kRecipientHrp, TWipingBytes(Key.begin(), Key.end()));
    // A public key needs no wiping, so it is copied out into a plain string.
    return std::string(text.begin(), text.end());
}

TRecipient ParseRecipient(std::string_view Text)
{
    const std::optional<TBech32> decoded = Bech32Decode(Text);
    if (!decoded || decoded->Hrp != kRecipientHrp || decoded->Data.size() != 32)
        Malformed("not an age recipient (age1...): \"" + std::string(Text) + "\"");
    TRecipient key;
    std::copy(decoded->Data.begin(), decoded->Data.end(), key.begin());
    return key;
}

std::vector<TIdentity> ParseIdentities(std::string_view Contents)
{
    std::vector<TIdentity> identities;
    ForEachKeyLine(Contents, [&](std::string_view Line) { identities.push_back(TIdentity::Parse(Line)); });
    // A file holding only blank lines and comments is refused as well.
    if (identities.empty())
        Malformed("no identity in the file");
    return identities;
}

std::vector<TRecipient> ParseRecipients(std::string_view Contents)
{
    std::vector<TRecipient> recipients;
    ForEachKeyLine(Contents, [&](std::string_view Line) { recipients.push_back(ParseRecipient(Line)); });
    if (recipients.empty())
        Malformed("no recipient in the file");
    return recipients;
}

TSecretBytes IdentityFileText(const TIdentity& Identity, std::time_t Created)
{
    std::tm utc{};
    // The timestamp is written in UTC. The format gives 20 characters, which fit the 32-byte
    // buffer with its terminator.
    gmtime_r(&Created, &utc);
    char created[32];
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    TSecretBytes text("# created: ");
    text += created;
    text += "\n# public key: ";
    text += RecipientText(Identity.Recipient());
    text += '\n';
    text += Identity.Text();
    text += '\n';
    return text;
}

} // namespace Age
