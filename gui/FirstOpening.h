#pragma once
// Things a window does once for a user, ever (a note on its first opening): remembered in the user's
// settings (QSettings, organisation and application "vexilock"), group "FirstOpening".
#include <QString>

// True the first time it is asked for Name, and never again for this user.
[[nodiscard]] bool TakeFirstOpening(const QString& Name);
