// Dialogs.cpp: the real message boxes, file dialogs and font dialog.
#include "gui/Dialogs.h"

#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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

// The least width at which a window manager shows Box's title whole: the title in a bold face of the
// box's size, beside a title bar's icon, buttons and gaps, each about as wide as a line is high.
int TitleWidth(const QWidget& Box)
{
    constexpr int kTitleBarParts = 8;
    QFont font = Box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(Box.windowTitle()) + kTitleBarParts * metrics.height();
}

// Shows Box with room for its title: a box as narrow as its message ("Готово!") would have the window
// manager cut the title beside its own buttons. QMessageBox fixes its size from its layout when shown,
// and lays itself out anew when its texts change, so the room goes in last, as a spacer.
int ExecWithRoomForTitle(QMessageBox& Box)
{
    auto* grid = qobject_cast<QGridLayout*>(Box.layout());
    if (grid)
        grid->addItem(new QSpacerItem(TitleWidth(Box), 0), grid->rowCount(), 0, 1, grid->columnCount());
    return Box.exec();
}

class TRealDialogs final : public IDialogs
{
public:
    void ShowMessage(QWidget* Parent, const QString& Text, TMessageKind Kind, const QString& Explanation) override
    {
        QMessageBox box(IconOf(Kind), Dialogs::kTitle, Text, QMessageBox::Ok, Parent);
        box.setInformativeText(Explanation);
        ExecWithRoomForTitle(box);
    }

    bool Confirm(QWidget* Parent, const QString& Text) override
    {
        QMessageBox box(QMessageBox::Question, Dialogs::kTitle, Text, QMessageBox::Yes | QMessageBox::No, Parent);
        return ExecWithRoomForTitle(box) == QMessageBox::Yes;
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

    QStringList OpenFileNames(QWidget* Parent, const TFileDialogOptions& Options) override
    {
        return QFileDialog::getOpenFileNames(Parent, Options.Title, Options.FileName, Options.Filter);
    }

    QString FolderName(QWidget* Parent, const TFileDialogOptions& Options) override
    {
        return QFileDialog::getExistingDirectory(Parent, Options.Title, Options.FileName);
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
