// TXoRForm.cpp: the "XoR" window's checks and dialogs around the XOR file copy.
#include "gui/TXoRForm.h"

#include "gui/LongWork.h"
#include "gui/DefaultHandler.h"
#include "gui/Fonts.h"
#include "gui/QtText.h"
#include "gui/WindowPlacement.h"
#include "ciphers/XorFile.h"
#include "ui_TXoRForm.h"

#include <QScopedValueRollback>
#include <utility>

namespace {

const QString kSameFiles = QStringLiteral("Файли не можуть співпадати");
const QString kNotFound = QStringLiteral("Файл не знайдено!");
const QString kNoFileChosen = QStringLiteral("Ви не вибрали файл!");

} // namespace

// Unlike the other tool windows, this one is sizeable, with minimize and maximize boxes.
TXoRForm::TXoRForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TXoRForm>())
    , Save1{QString(), QStringLiteral("Блокнот (*.txt);;Все файлы (*)"), QStringLiteral("txt"), QStringLiteral("1")}
{
    m_ui->setupUi(this);
    ApplyStoredFontPixelSize(this);
    PlaceMenuAboveClientArea(this, m_ui->MainMenu1, TFormBorder::Sizeable);

    for (QLineEdit* edit : {m_ui->from1, m_ui->to1, m_ui->keyword})
        connect(edit, &QLineEdit::textChanged, this, Guarded(this, &TXoRForm::from1Change));
    connect(m_ui->Button1, &QPushButton::clicked, this, Guarded(this, &TXoRForm::N7Click));
    connect(m_ui->Button3, &QPushButton::clicked, this, Guarded(this, &TXoRForm::Button3Click));
    connect(m_ui->Button4, &QPushButton::clicked, this, Guarded(this, &TXoRForm::Button4Click));
    const std::pair<QAction*, void (TXoRForm::*)()> items[] = {
        {m_ui->N3, &TXoRForm::N3Click}, {m_ui->N4, &TXoRForm::N4Click},  {m_ui->N6, &TXoRForm::N6Click},
        {m_ui->N7, &TXoRForm::N7Click}, {m_ui->N10, &TXoRForm::N10Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, Guarded(this, handler));
    FormCreate();
}

TXoRForm::~TXoRForm() = default;

// The key edit starts filled, yet the action waits for the first change of an edit.
void TXoRForm::FormCreate()
{
    m_ui->Button1->setEnabled(false);
    m_ui->N7->setEnabled(false);
}

void TXoRForm::from1Change()
{
    const bool filled =
        !m_ui->from1->text().isEmpty() && !m_ui->to1->text().isEmpty() && !m_ui->keyword->text().isEmpty();
    m_ui->Button1->setEnabled(filled);
    m_ui->N7->setEnabled(filled);
}

void TXoRForm::ChooseFile(TFileDialogOptions& Dialog, TRunFileDialog Run, QLineEdit* Edit)
{
    const QString name = (Dialogs::Current().*Run)(this, Dialog);
    if (name.isEmpty()) {
        Dialogs::ShowMessage(this, kNoFileChosen);
        return;
    }
    Dialog.FileName = name;
    Edit->setText(name);
}

void TXoRForm::N3Click()
{
    ChooseFile(Open1, &IDialogs::OpenFileName, m_ui->from1);
}

void TXoRForm::N4Click()
{
    ChooseFile(Save1, &IDialogs::SaveFileName, m_ui->to1);
}

// The ".." buttons do what their menu items do.
void TXoRForm::Button3Click()
{
    N3Click();
}

void TXoRForm::Button4Click()
{
    N4Click();
}

void TXoRForm::N6Click()
{
    close();
}

// The enabling rule runs on each emptied edit and disables the action again.
void TXoRForm::N10Click()
{
    m_ui->from1->clear();
    m_ui->to1->clear();
}

// A second press, delivered while a long file keeps the window alive, is ignored. The key text is
// taken before the copy starts; the copy converts it at the first byte.
void TXoRForm::N7Click()
{
    if (m_running)
        return;
    const QScopedValueRollback running(m_running, true);
    const std::string source = ToFileSystemName(m_ui->from1->text());
    const std::string destination = ToFileSystemName(m_ui->to1->text());
    switch (XorRefusal(source, destination)) {
    case TXorRefusal::SameFile:
        Dialogs::ShowMessage(this, kSameFiles);
        return;
    case TXorRefusal::SourceNotFound:
        Dialogs::ShowMessage(this, kNotFound);
        return;
    case TXorRefusal::None:
        break;
    }
    // A key with a character that has no Windows-1251 byte is refused before the destination is created.
    ToCp1251(m_ui->keyword->text());
    {
        const TBusyCursor busy;
        XorFile(source, destination, m_ui->keyword->text().toStdString(), KeepWindowAlive);
    }
    Dialogs::ShowMessage(this, QStringLiteral("Готово!"));
}
