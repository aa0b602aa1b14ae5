#pragma once
// The one door to message boxes, file dialogs and the font dialog. Windows never call QMessageBox,
// QFileDialog or QFontDialog themselves, so tests can install a scripted double that records
// messages and answers dialogs.
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

struct TFileDialogOptions
{
    QString Title;
    QString Filter;     // "Text files (*.txt);;All files (*)"
    QString DefaultExt; // appended when the typed name has none (save dialogs)
    QString FileName;   // proposed name
};

// What a message box says, shown by its icon: a verdict or "done", a refused action, or an error.
enum class TMessageKind { Information, Warning, Error };

class IDialogs
{
public:
    virtual ~IDialogs() = default;
    // A message box with an OK button; returns when it is dismissed. Explanation, when not empty, stands
    // under Text as the box's informative text (the Ukrainian words under a component's message).
    virtual void ShowMessage(QWidget* Parent, const QString& Text, TMessageKind Kind, const QString& Explanation) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Confirm(QWidget* Parent, const QString& Text) = 0;
    // The chosen name, or an empty string when the dialog was cancelled.
    virtual QString OpenFileName(QWidget* Parent, const TFileDialogOptions& Options) = 0;
    virtual QString SaveFileName(QWidget* Parent, const TFileDialogOptions& Options) = 0;
    // Several existing files, or none when the dialog was cancelled.
    virtual QStringList OpenFileNames(QWidget* Parent, const TFileDialogOptions& Options) = 0;
    // An existing folder (FileName proposes one; Filter is not used), or an empty string when cancelled.
    virtual QString FolderName(QWidget* Parent, const TFileDialogOptions& Options) = 0;
    // The font dialog, opened on Font; true, with Font replaced by the choice, when the user confirms.
    virtual bool ChooseFont(QWidget* Parent, QFont& Font) = 0;
};

namespace Dialogs {
// The title of the program's own boxes: messages, questions and the progress window.
inline const QString kTitle = QStringLiteral("Vexilock");

// The installed implementation: the real dialogs unless a test has installed its own.
IDialogs& Current();
// Installs Replacement (not owned) until Install(nullptr) restores the real dialogs.
void Install(IDialogs* Replacement);

inline void ShowMessage(QWidget* Parent, const QString& Text, TMessageKind Kind = TMessageKind::Information,
                        const QString& Explanation = {})
{
    Current().ShowMessage(Parent, Text, Kind, Explanation);
}
} // namespace Dialogs
