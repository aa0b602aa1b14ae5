#pragma once
// The strength estimate as the windows show it, one line under the password or in its tooltip. The
// estimate is the engine's; these only convert the typed text and the verdict.
#include "common/SecureWipe.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The typed Text as Windows-1251 bytes, wiped when they go; none when it holds a character outside
// Windows-1251, whose bytes no estimate could describe.
std::optional<TSecretBytes> TypedPassword(const QString& Text);

// "Оцінка: …" for Password (Windows-1251 bytes) built from the user's own Words, "дуже слабкий" when
// Listed (a list holds it whole); empty for an empty password.
QString StrengthLine(std::string_view Password, const std::vector<TSecretBytes>& Words = {}, bool Listed = false);
