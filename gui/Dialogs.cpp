// Dialogs.cpp: the real message boxes, file dialogs and font dialog.
#include "gui/Dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>

namespace {

QMessageBox::Icon IconOf(TMessageKind Kind)
{
    switch (Kind) {
    case TMessageKind::Information: return QMessageBox::Information;
    case TMessageKind::Warning: return QMessageBox::Warning;
    case TMessageKind::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

class TRealDialogs final : public IDialogs
{
public:
    void ShowMessage(QWidget* Parent, const QString& Text, TMessageKind Kind, const QString& Explanation) override
    {
        // The program sets no title of its own, so boxes carry the executable's name.
        QMessageBox box(IconOf(Kind), QCoreApplication::applicationName(), Text, QMessageBox::Ok, Parent);
        box.setInformativeText(Explanation);
        box.exec();
    }

    bool Confirm(QWidget* Parent, const QString& Text) override
    {
        return QMessageBox::question(Parent, QCoreApplication::applicationName(), Text) == QMessageBox::Yes;
    }

    QString OpenFileName(QWidget* Parent, const TFileDialogOptions& Options) override
    {
        return QFileDialog::getOpenFileName(Parent, Options.Title, Options.FileName, Options.Filter);
    }

    QString SaveFileName(QWidget* Parent, const TFileDialogOptions& Options) override
    {
        QFileDialog dialog(Parent, Options.Title, Options.FileName, Options.Filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(Options.DefaultExt);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    bool ChooseFont(QWidget* Parent, QFont& Font) override
    {
        // The dialog lists point sizes; a font sized in pixels is offered at its equivalent.
        QFont initial = Font;
        if (initial.pointSizeF() <= 0)
            initial.setPointSizeF(QFontInfo(Font).pointSizeF());
        bool confirmed = false;
        const QFont chosen = QFontDialog::getFont(&confirmed, initial, Parent);
        if (confirmed)
            Font = chosen;
        return confirmed;
    }
};

TRealDialogs g_real;
IDialogs* g_current = &g_real;

} // namespace

namespace Dialogs {

IDialogs& Current()
{
    return *g_current;
}

void Install(IDialogs* Replacement)
{
    g_current = Replacement ? Replacement : &g_real;
}

} // namespace Dialogs
