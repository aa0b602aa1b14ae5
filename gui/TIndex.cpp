// TIndex.cpp: the main window's handlers.
#include "gui/TIndex.h"

#include "gui/CaptionBaselines.h"
#include "gui/DefaultHandler.h"
#include "gui/EnterPressesButtons.h"
#include "gui/GeneratorOptionsDialog.h"
#include "gui/LongJob.h"
#include "gui/QtText.h"
#include "gui/RunHashDialog.h"
#include "gui/SecretClipboard.h"
#include "gui/StrengthLine.h"
#include "gui/TAgeForm.h"
#include "gui/TBlowFishForm.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "gui/Tabout.h"
#include "gui/WindowPlacement.h"
#include "gui/WindowSet.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/StrengthEstimate.h"
#include "ui_TIndex.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <optional>

TIndex::TIndex(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TIndex>())
{
    m_ui->setupUi(this);
    AlignCaptionsToEdits(this);
    setFixedSize(size());
    CentreOnScreen(this);
    connect(m_ui->Button1, &QPushButton::clicked, this, Guarded(this, &TIndex::Button1Click));
    connect(m_ui->Button3, &QPushButton::clicked, this, Guarded(this, &TIndex::Button3Click));
    connect(m_ui->X0R, &QPushButton::clicked, this, Guarded(this, &TIndex::X0RClick));
    connect(m_ui->Button4, &QPushButton::clicked, this, Guarded(this, &TIndex::Button4Click));
    connect(m_ui->Button5, &QPushButton::clicked, this, Guarded(this, &TIndex::Button5Click));
    connect(m_ui->Button11, &QPushButton::clicked, this, Guarded(this, &TIndex::Button11Click));
    connect(m_ui->Button2, &QPushButton::clicked, this, Guarded(this, &TIndex::Button2Click));
    connect(m_ui->Button6, &QPushButton::clicked, this, Guarded(this, &TIndex::Button6Click));
    connect(m_ui->AgeItem, &QAction::triggered, this, Guarded(this, &TIndex::AgeItemClick));
    connect(m_ui->GeneratorItem, &QAction::triggered, this, Guarded(this, &TIndex::GeneratorItemClick));
    // On the password edit, whose menu offers it, so the window's own menu stays as it was.
    m_ui->GeneratorItem->setShortcutContext(Qt::WindowShortcut);
    m_ui->Pass->addAction(m_ui->GeneratorItem);
    connect(m_ui->SpecialStr, &QLineEdit::textChanged, this, Guarded(this, &TIndex::SpecialStrChange));
    connect(m_ui->Pass, &QLineEdit::textChanged, this, Guarded(this, &TIndex::PassChange));
    PressButtonsOnEnter(this);
    // Ctrl+C copies the whole password, or in the password edit its selection, as a secret; another
    // edit copies its own selection.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &TIndex::CopyPassword);
    m_ui->Pass->installEventFilter(this);
}

TIndex::~TIndex() = default;

QString TIndex::PassText() const
{
    return m_ui->Pass->text();
}

// Enter that no control took generates a password, the window's main action.
void TIndex::keyPressEvent(QKeyEvent* Event)
{
    if (IsPlainEnter(Event))
        m_ui->Button1->click();
    else
        QWidget::keyPressEvent(Event);
}

// Closing the main window ends the program in every state: a job of the hashing window, which does
// not hold this window, is cancelled once the user agrees, and every loop, the hashing window's own
// among them, ends with the program's.
void TIndex::closeEvent(QCloseEvent* Event)
{
    if (!CancelEveryJob(this)) {
        Event->ignore();
        return;
    }
    QWidget::closeEvent(Event);
    QCoreApplication::exit(0);
}

// The password edit would copy its selection as plain text: Ctrl+C there is left to the window's shortcut.
// Its menu is the edit's own with the generator's options under it.
bool TIndex::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == m_ui->Pass && Event->type() == QEvent::ContextMenu) {
        ShowPassMenu(static_cast<QContextMenuEvent*>(Event)->globalPos());
        return true;
    }
    if (Watched == m_ui->Pass && Event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Copy))
        return true;
    return QWidget::eventFilter(Watched, Event);
}

void TIndex::CopyPassword()
{
    CopySecret(m_ui->Pass->hasSelectedText() ? m_ui->Pass->selectedText() : m_ui->Pass->text());
}

void TIndex::Button1Click()
{
    if (m_ui->SpecialStr->text().isEmpty())
        m_ui->Special->setChecked(false);
    m_ui->Count->interpretText();
    const bool lower = m_ui->Lower->isChecked(), upper = m_ui->Alpha->isChecked(), digits = m_ui->Nums->isChecked(),
               special = m_ui->Special->isChecked();
    const std::string specialChars = ToCp1251(m_ui->SpecialStr->text());
    const int length = m_ui->Count->value();
    const std::string password =
        GeneratePassword(lower, upper, digits, special, specialChars, static_cast<std::int8_t>(length), SystemDraw);
    // Kept before Pass changes, so the tooltip its change builds knows the draw.
    m_drawn = TSecretBytes(password);
    m_drawnBits = lower || upper || digits || special
                      ? std::optional(GeneratorEntropy(lower, upper, digits, special, specialChars, length))
                      : std::nullopt;
    m_ui->Pass->setText(FromCp1251(password));
}

void TIndex::Button3Click()
{
    ShowTool(PassTestForm);
}

void TIndex::X0RClick()
{
    ShowTool(XoRForm);
}

void TIndex::ShowTool(QDialog* Form)
{
    CentreOver(Form, this);
    Form->exec();
}

void TIndex::Button4Click()
{
    ShowTool(RSAForm);
}

void TIndex::Button5Click()
{
    ShowTool(BlowFishForm);
}

void TIndex::Button11Click()
{
    ShowTool(RijdaelForm);
}

void TIndex::Button2Click()
{
    RunHashDialog();
}

// The about window hands control back by showing this window again.
void TIndex::Button6Click()
{
    hide();
    about->show();
}

// The age window has no button: the window's context menu opens it, and no control moves for it.
void TIndex::AgeItemClick()
{
    ShowTool(AgeForm);
}

void TIndex::ShowPassMenu(const QPoint& GlobalPos)
{
    const std::unique_ptr<QMenu> menu(m_ui->Pass->createStandardContextMenu());
    menu->addSeparator();
    menu->addAction(m_ui->GeneratorItem);
    menu->exec(GlobalPos);
}

// The options work on the classes and length this window shows.
void TIndex::GeneratorItemClick()
{
    m_ui->Count->interpretText();
    TGeneratorOptionsDialog dialog({m_ui->Lower->isChecked(), m_ui->Alpha->isChecked(), m_ui->Nums->isChecked(),
                                    m_ui->Special->isChecked(), ToCp1251(m_ui->SpecialStr->text()),
                                    m_ui->Count->value()},
                                   this);
    ShowTool(&dialog);
}

void TIndex::SpecialStrChange()
{
    m_ui->Special->setChecked(!m_ui->SpecialStr->text().isEmpty());
}

void TIndex::PassChange()
{
    const std::optional<TSecretBytes> password = TypedPassword(m_ui->Pass->text());
    m_ui->Pass->setToolTip(password ? PassToolTip(*password) : QString());
}

// How strong the shown password is and, for the one just drawn, what its draw guarantees.
QString TIndex::PassToolTip(std::string_view Password) const
{
    if (Password != m_drawn)
        return StrengthLine(Password);
    if (!m_drawnBits) // "Не вибрані символи" is a message, not a password
        return {};
    return StrengthLine(Password) + QChar('\n') + UiText(GeneratorEntropyText(*m_drawnBits));
}
