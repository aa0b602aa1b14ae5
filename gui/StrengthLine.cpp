// StrengthLine.cpp: a typed password to the engine's estimate and back to a line of text.
#include "gui/StrengthLine.h"

#include "common/Exception.h"
#include "gui/QtText.h"
#include "passwords/StrengthEstimate.h"

std::optional<TSecretBytes> TypedPassword(const QString& Text)
{
    try {
        return SecretToCp1251(Text);
    } catch (const EConvertError&) {
        // Typing goes on: the line stays empty until the text can be estimated again.
        return std::nullopt;
    }
}

QString StrengthLine(std::string_view Password, const std::vector<TSecretBytes>& Words, bool Listed)
{
    if (Password.empty())
        return {};
    return UiText(StrengthText(EstimateStrength(Password, Words, Listed)));
}
