#pragma once
// The age engine's one error type: the English message, and what went wrong as a value.
#include "common/Exception.h"

#include <string>

namespace Age {

// What went wrong, so that a window can say it in its own words; the message is the English text.
enum class TAgeFailure {
    NotAgeFile, // no "age-encryption.org/" version line
    UnsupportedVersion,
    MalformedHeader, // says which rule the header breaks
    MalformedArmor,
    HeaderMacMismatch, // the file key unwrapped, the header was altered
    WrongPassphrase,   // "wrong passphrase"
    NoIdentityMatched, // "no identity matched"
    PassphraseNeeded,  // a passphrase file and no way to ask for one
    WorkFactorTooLarge,
    DamagedPayload, // a chunk failed its tag, the payload was cut short or has data after its end
    EmptyPassphrase,
    NoRecipients,
    MalformedKey, // a recipient or identity text, or a file of them
};

class EAgeError : public Exception
{
public:
    EAgeError(TAgeFailure Failure, const std::string& Message) : Exception(Message), m_failure(Failure) {}
    [[nodiscard]] TAgeFailure Failure() const { return m_failure; }

private:
    TAgeFailure m_failure;
};

} // namespace Age
