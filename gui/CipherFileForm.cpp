// CipherFileForm.cpp: the checks and steps both file cipher windows take around their component.
#include "gui/CipherFileForm.h"

#include "gui/LongWork.h"
#include "gui/DefaultHandler.h"
#include "gui/Dialogs.h"
#include "common/Files.h"
#include "gui/Fonts.h"
#include "gui/QtText.h"
#include "gui/WindowPlacement.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

const QString kNotFound = QStringLiteral("Файл не знайдено");
const QString kSameFiles = QStringLiteral("Файли не можуть співпадати");
const QString kCancelledFromButton = QStringLiteral("Ви не вибрали файл!");

} // namespace

TCipherFileForm::TCipherFileForm(const TTexts& Texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_texts(Texts)
{
}

TCipherFileForm::~TCipherFileForm() = default;

void TCipherFileForm::Wire(const TControls& Controls)
{
    m_controls = Controls;
    ApplyStoredFontPixelSize(this);
    PlaceMenuAboveClientArea(this, m_controls.MainMenu1);
    for (QLineEdit* edit : {m_controls.from1, m_controls.to1, m_controls.keyword})
        connect(edit, &QLineEdit::textChanged, this, Guarded(this, &TCipherFileForm::from1Change));
    const std::pair<QAction*, void (TCipherFileForm::*)()> items[] = {
        {m_controls.N3, &TCipherFileForm::N3Click}, {m_controls.N4, &TCipherFileForm::N4Click},
        {m_controls.N6, &TCipherFileForm::N6Click}, {m_controls.N7, &TCipherFileForm::N7Click},
        {m_controls.N8, &TCipherFileForm::N8Click}, {m_controls.N10, &TCipherFileForm::N10Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, Guarded(this, handler));
    FormCreate();
}

// The key edit is filled from the form, yet the actions wait for the first change of an edit.
void TCipherFileForm::FormCreate()
{
    SetActionsEnabled(false);
}

void TCipherFileForm::SetActionsEnabled(bool Enabled)
{
    m_controls.EncryptButton->setEnabled(Enabled);
    m_controls.DecryptButton->setEnabled(Enabled);
    m_controls.N7->setEnabled(Enabled);
    m_controls.N8->setEnabled(Enabled);
}

void TCipherFileForm::from1Change()
{
    SetActionsEnabled(!m_controls.from1->text().isEmpty() && !m_controls.to1->text().isEmpty() &&
                      !m_controls.keyword->text().isEmpty());
}

void TCipherFileForm::RunFileAction(bool Encrypt, TSource Source)
{
    if (m_running)
        return;
    const QScopedValueRollback running(m_running, true);
    const std::string input = ToFileSystemName(m_controls.from1->text());
    const std::string output = ToFileSystemName(m_controls.to1->text());
    if (Refused(Encrypt, Source, input, output))
        return;
    const TBusyCursor busy;
    ProcessFile({Encrypt, ToCp1251(m_controls.keyword->text()), input, output});
    Dialogs::ShowMessage(this, QStringLiteral("Готово!"));
}

bool TCipherFileForm::Refused(bool Encrypt, TSource Source, const std::string& Input, const std::string& Output)
{
    if (m_texts.ComparesNames && m_controls.from1->text() == m_controls.to1->text()) {
        Dialogs::ShowMessage(this, kSameFiles);
        return true;
    }
    if (!FileExists(Input)) {
        Dialogs::ShowMessage(this, Encrypt && Source == TSource::Button ? m_texts.NotFoundFromEncryptButton : kNotFound);
        return true;
    }
    // Creating the target would empty a source reached under another name (a link, a relative path).
    if (SameFile(Input, Output)) {
        Dialogs::ShowMessage(this, kSameFiles);
        return true;
    }
    return false;
}

void TCipherFileForm::ChooseSource(TSource Source)
{
    const QString name = Dialogs::Current().OpenFileName(this, {});
    if (name.isEmpty())
        Dialogs::ShowMessage(this, CancelledMessage(Source));
    else
        m_controls.from1->setText(name);
}

void TCipherFileForm::ChooseTarget(TSource Source)
{
    const TFileDialogOptions options{QString(), QStringLiteral("Блокнот (*.txt);;Все файлы (*)"), QStringLiteral("txt"),
                                     QStringLiteral("1")};
    const QString name = Dialogs::Current().SaveFileName(this, options);
    if (name.isEmpty())
        Dialogs::ShowMessage(this, CancelledMessage(Source));
    else
        m_controls.to1->setText(name);
}

QString TCipherFileForm::CancelledMessage(TSource Source) const
{
    return Source == TSource::Menu ? m_texts.CancelledFromMenu : kCancelledFromButton;
}

void TCipherFileForm::N3Click()
{
    ChooseSource(TSource::Menu);
}

void TCipherFileForm::N4Click()
{
    ChooseTarget(TSource::Menu);
}

void TCipherFileForm::N6Click()
{
    close();
}

void TCipherFileForm::N7Click()
{
    RunFileAction(true, TSource::Menu);
}

void TCipherFileForm::N8Click()
{
    RunFileAction(false, TSource::Menu);
}

// The enabling rule runs on each emptied edit and leaves the actions disabled.
void TCipherFileForm::N10Click()
{
    m_controls.from1->clear();
    m_controls.to1->clear();
    m_controls.keyword->clear();
}
