#pragma once
// The components speak English; under each of their messages a window shows a Ukrainian sentence
// that says what went wrong and what to do next, with the numbers of the case.
#include <QString>
#include <optional>

// What a window knows about the case that the component's message leaves out.
struct TErrorFacts
{
    std::optional<qsizetype> KeyLength; // characters of the key typed in the window
    std::optional<int> ChosenKeyBits;   // the RSA window's key size
    std::optional<int> PublicKeyBits;   // the size the public key text has, when it has one
    std::optional<int> PrivateKeyBits;  // the same for the private key text
};

// The explanation of a component's Message; empty for a message that is not a component's.
[[nodiscard]] QString ExplainError(const QString& Message, const TErrorFacts& Facts = {});
