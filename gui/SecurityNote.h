#pragma once
// A note on what a window's cipher does not protect. Its menu item shows it at any time; by itself
// it shows once, when the window opens for the first time ever, and the user's settings remember
// that it did, so it never comes back on its own.
#include <QString>

class QAction;
class QWidget;

// Shows Text from Item, and once on Window's first showing ever (remembered under the window's
// object name). The note comes after the window is on screen, as a message box over it.
void AttachSecurityNote(QWidget* Window, QAction* Item, const QString& Text);

// Where "shown once" is kept: the user's settings, unless a test installs its own.
class INoteMemory
{
public:
    virtual ~INoteMemory() = default;
    [[nodiscard]] virtual bool WasShown(const QString& Key) const = 0;
    virtual void SetShown(const QString& Key) = 0;
};

namespace NoteMemory {
INoteMemory& Current();
// Installs Replacement (not owned; nullptr for the user's settings) and returns the one it replaces.
INoteMemory* Install(INoteMemory* Replacement);
} // namespace NoteMemory
