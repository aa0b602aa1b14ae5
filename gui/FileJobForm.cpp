// FileJobForm.cpp: the checks and steps the file windows take around their engine.
#include "gui/FileJobForm.h"

#include "agefile/AgeFile.h"
#include "common/Texts.h"
#include "gui/CaptionBaselines.h"
#include "gui/DefaultHandler.h"
#include "gui/EnterPressesButtons.h"
#include "gui/FileDrops.h"
#include "gui/Fonts.h"
#include "gui/OpenSslCommandDialog.h"
#include "gui/QtText.h"
#include "gui/SecurityNote.h"
#include "gui/TAgeForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <utility>

namespace {

const QString kEcbSecurityNote = QStringLiteral(
    "Про безпеку\n\n"
    "Цей шифр працює в режимі ECB: однакові шматки файлу (по 8 байтів у Blowfish, по 16 у Rijndael) стають "
    "однаковими шматками зашифрованого файлу, тож повтори й візерунки даних видно навіть без ключа.\n\n"
    "Він також не перевіряє цілісності: якщо зашифрований файл змінити чи підмінити його частину, програма цього "
    "не помітить і розшифрує зіпсовані дані.\n\n"
    "Тож ці вікна годяться для навчання й для файлів, зашифрованих ними раніше, а не для справжніх секретів. Для "
    "них є сучасний формат age (меню «Дії» → «Сучасний формат (age)…»): він виявляє будь-яку зміну файлу і не "
    "показує повторів.");

// Stand in the command for a name not yet chosen.
const QString kSourcePlaceholder = QStringLiteral("ЗАШИФРОВАНИЙ_ФАЙЛ");
const QString kTargetPlaceholder = QStringLiteral("РОЗШИФРОВАНИЙ_ФАЙЛ");

Qt::WindowFlags FlagsFor(TFormBorder Border)
{
    const Qt::WindowFlags common =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (Border == TFormBorder::Sizeable)
        return common | Qt::WindowMinMaxButtonsHint;
    return common | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint;
}

} // namespace

TFileJobForm::TFileJobForm(const TRules& Rules, QWidget* parent)
    : QDialog(parent, FlagsFor(Rules.Border))
    , m_rules(Rules)
    , Save1{.Title = {},
            .Filter = UiText(Texts::kTextFileFilter),
            .DefaultExt = QStringLiteral("txt"),
            .FileName = QStringLiteral("1")}
{
}

TFileJobForm::~TFileJobForm() = default;

// Every character of a key the engine takes is one Windows-1251 byte, so characters are its bytes.
TErrorFacts TFileJobForm::ErrorFacts() const
{
    return {
        .KeyLength = m_controls.keyword->text().size(), .ChosenKeyBits = {}, .PublicKeyBits = {}, .PrivateKeyBits = {}};
}

void TFileJobForm::Wire(const TControls& Controls)
{
    m_controls = Controls;
    ApplyStoredFontPixelSize(this);
    PlaceMenuAboveClientArea(this, m_controls.MainMenu1, m_rules.Border);
    AlignCaptionsToEdits(this);
    for (QLineEdit* edit : {m_controls.from1, m_controls.to1, m_controls.keyword})
        connect(edit, &QLineEdit::textChanged, this, Guarded(this, &TFileJobForm::from1Change));
    const std::pair<QAction*, void (TFileJobForm::*)()> items[] = {
        {m_controls.N3, &TFileJobForm::N3Click},           {m_controls.N4, &TFileJobForm::N4Click},
        {m_controls.N6, &TFileJobForm::N6Click},           {m_controls.N7, &TFileJobForm::N7Click},
        {m_controls.N8, &TFileJobForm::N8Click},           {m_controls.N10, &TFileJobForm::N10Click},
        {m_controls.AgeItem, &TFileJobForm::AgeItemClick},
    };
    for (const auto& [item, handler] : items)
        if (item)
            connect(item, &QAction::triggered, this, Guarded(this, handler));
    if (m_controls.SecurityItem)
        AttachSecurityNote(this, m_controls.SecurityItem, kEcbSecurityNote);
    PressButtonsOnEnter(this);
    AcceptFileDrops();
    FormCreate();
}

void TFileJobForm::AcceptFileDrops()
{
    auto* drops = new TFileDrops(this, Guarded(this, &TFileJobForm::SourceDropped));
    drops->AddZone(m_controls.to1, Guarded(this, &TFileJobForm::TargetDropped));
}

// The key edit is filled from the form, yet the actions wait for the first change of an edit.
void TFileJobForm::FormCreate()
{
    SetActionsEnabled(false);
}

void TFileJobForm::SetActionsEnabled(bool Enabled)
{
    for (QAbstractButton* button : {m_controls.EncryptButton, m_controls.DecryptButton})
        if (button)
            button->setEnabled(Enabled);
    for (QAction* item : {m_controls.N7, m_controls.N8})
        if (item)
            item->setEnabled(Enabled);
}

void TFileJobForm::from1Change()
{
    SetActionsEnabled(!m_controls.from1->text().isEmpty() && !m_controls.to1->text().isEmpty() &&
                      !m_controls.keyword->text().isEmpty());
}

void TFileJobForm::RunFileAction(bool Encrypt, TSource Source)
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return;
    const std::string input = ToFileSystemName(m_controls.from1->text());
    const std::string output = ToFileSystemName(m_controls.to1->text());
    if (Refused(Encrypt, Source, input, output))
        return;
    if (!Encrypt && m_controls.AgeItem && OfferedAgeWindow(input))
        return;
    // A key with a character that has no Windows-1251 byte is refused before anything is created.
    const TFileJob job{
        .Encrypt = Encrypt, .KeyText = SecretToCp1251(m_controls.keyword->text()), .Input = input, .Output = output};
    const TLongJobOptions options{.What = Encrypt ? QStringLiteral("Шифрування файлу")
                                                  : QStringLiteral("Розшифрування файлу")};
    if (RunLongJob(this, options, [&](const TProgressCallback& OnProgress) { ProcessFile(job, OnProgress); }) ==
        TJobEnd::Finished)
        Dialogs::ShowMessage(this, UiText(Texts::kDone));
}

bool TFileJobForm::Refused(bool Encrypt, TSource Source, const std::string& Input, const std::string& Output)
{
    switch (FileJobRefusal(Input, Output, m_rules.NameCheck)) {
    case TFileJobRefusal::SameFile:
        Dialogs::ShowMessage(this, UiText(Texts::kSameFiles), TMessageKind::Warning);
        return true;
    case TFileJobRefusal::SourceNotFound:
        Dialogs::ShowMessage(
            this, Encrypt && Source == TSource::Button ? m_rules.NotFoundFromEncryptButton : m_rules.NotFound,
            TMessageKind::Warning);
        return true;
    case TFileJobRefusal::None: return false;
    }
    return false;
}

bool TFileJobForm::OfferedAgeWindow(const std::string& Input)
{
    if (Age::AgeKindOfFile(Input) == Age::TAgeKind::NotAge)
        return false;
    const QString question = QStringLiteral("Файл «%1» зашифровано у форматі age, а не шифром %2.\n"
                                            "Відкрити його у вікні «Сучасне шифрування (age)»?")
                                 .arg(m_controls.from1->text(), windowTitle());
    if (Dialogs::Current().Confirm(this, question))
        ShowAgeForm(this, m_controls.from1->text(), m_controls.to1->text());
    return true;
}

// A key with a character that has no Windows-1251 byte, or a length the component refuses, is
// reported as the actions report it.
void TFileJobForm::ShowOpenSslCommand(const TOpenSslCommandMaker& Make)
{
    const auto name = [](const QLineEdit* Edit, const QString& Placeholder) {
        return ToFileSystemName(Edit->text().isEmpty() ? Placeholder : Edit->text());
    };
    const TSecretBytes key = SecretToCp1251(m_controls.keyword->text());
    TOpenSslCommandDialog dialog(
        Make(key, name(m_controls.from1, kSourcePlaceholder), name(m_controls.to1, kTargetPlaceholder)), this);
    dialog.exec();
}

void TFileJobForm::ChooseFile(TFileDialogOptions& Dialog, TRunFileDialog Run, QLineEdit* Edit, TSource Source)
{
    const QString name = (Dialogs::Current().*Run)(this, Dialog);
    if (name.isEmpty()) {
        Dialogs::ShowMessage(this, Source == TSource::Menu ? m_rules.CancelledFromMenu : UiText(Texts::kNoFileChosen),
                             TMessageKind::Warning);
        return;
    }
    TakeFile(Dialog, Edit, name);
}

void TFileJobForm::TakeFile(TFileDialogOptions& Dialog, QLineEdit* Edit, const QString& Name)
{
    if (m_rules.DialogsKeepChoice)
        Dialog.FileName = Name;
    Edit->setText(Name);
}

void TFileJobForm::SourceDropped(const QString& Name)
{
    TakeFile(Open1, m_controls.from1, Name);
}

void TFileJobForm::TargetDropped(const QString& Name)
{
    TakeFile(Save1, m_controls.to1, Name);
}

void TFileJobForm::ChooseSource(TSource Source)
{
    ChooseFile(Open1, &IDialogs::OpenFileName, m_controls.from1, Source);
}

void TFileJobForm::ChooseTarget(TSource Source)
{
    ChooseFile(Save1, &IDialogs::SaveFileName, m_controls.to1, Source);
}

void TFileJobForm::N3Click()
{
    ChooseSource(TSource::Menu);
}

void TFileJobForm::N4Click()
{
    ChooseTarget(TSource::Menu);
}

void TFileJobForm::N6Click()
{
    close();
}

void TFileJobForm::N7Click()
{
    RunFileAction(true, TSource::Menu);
}

void TFileJobForm::N8Click()
{
    RunFileAction(false, TSource::Menu);
}

void TFileJobForm::AgeItemClick()
{
    ShowAgeForm(this);
}

// The enabling rule runs on each emptied edit and leaves the actions disabled.
void TFileJobForm::N10Click()
{
    m_controls.from1->clear();
    m_controls.to1->clear();
    if (m_rules.ClearsKey)
        m_controls.keyword->clear();
}
