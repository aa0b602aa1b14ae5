// TAgeForm.cpp: the age window's fields, its checks, its jobs and its messages.
#include "gui/TAgeForm.h"

#include "agefile/AgeFile.h"
#include "common/Exception.h"
#include "common/FileJobRefusal.h"
#include "common/Texts.h"
#include "common/WholeFileText.h"
#include "gui/CaptionBaselines.h"
#include "gui/DefaultHandler.h"
#include "gui/EnterPressesButtons.h"
#include "gui/FileDrops.h"
#include "gui/Fonts.h"
#include "gui/LongJob.h"
#include "gui/QtText.h"
#include "gui/StrengthLine.h"
#include "gui/WindowPlacement.h"
#include "gui/WindowSet.h"
#include "ui_TAgeForm.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kAgeSuffix = QStringLiteral(".age");
const QString kAgeFilter = QStringLiteral("Файли age (*.age);;Усі файли (*)");
const QString kKeyFileFilter = QStringLiteral("Текстові файли (*.txt);;Усі файли (*)");
// Key files hold a few lines; anything much bigger was chosen by mistake and is not read whole.
constexpr qint64 kMaxKeyFileBytes = 1 << 20;

// Thrown by the passphrase question when the field is empty: the job ends before anything is written.
struct TPassphraseNotTyped
{};

QString FailureText(Age::TAgeFailure Failure)
{
    using enum Age::TAgeFailure;
    switch (Failure) {
    case NotAgeFile: return QStringLiteral("Це не файл формату age");
    case UnsupportedVersion: return QStringLiteral("Цю версію формату age не підтримано");
    case MalformedHeader: return QStringLiteral("Заголовок файла age пошкоджено");
    case MalformedArmor: return QStringLiteral("Текстовий (ASCII) вигляд файла age пошкоджено");
    case HeaderMacMismatch:
    case DamagedPayload: return QStringLiteral("Файл пошкоджено або змінено");
    case WrongPassphrase: return QStringLiteral("Неправильна парольна фраза");
    case NoIdentityMatched: return QStringLiteral("Жоден ключ не підходить до цього файла");
    case PassphraseNeeded:
        return QStringLiteral("Цей файл зашифровано парольною фразою. Введіть її в поле «Парольна фраза».");
    case WorkFactorTooLarge:
        return QStringLiteral("Файл вимагає надто довгого обчислення парольної фрази; такий файл не відкривається");
    case EmptyPassphrase: return QStringLiteral("Введіть парольну фразу");
    case NoRecipients: return QStringLiteral("Вставте ключі отримувачів (age1…) або завантажте їх із файла");
    case MalformedKey: return QStringLiteral("Неправильний ключ age");
    }
    return QStringLiteral("Помилка формату age");
}

// A passphrase as age takes it: UTF-8 bytes, so that files open with `age` too. The copy on the way is wiped.
TSecretBytes Utf8Secret(const QString& Text)
{
    QByteArray utf8 = Text.toUtf8();
    const auto wipe = qScopeGuard([&utf8] { SecureWipe(utf8.data(), static_cast<std::size_t>(utf8.size())); });
    return TSecretBytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// A recipients or identity file, read whole and wiped when it goes. Failures reach the default handler.
TSecretBytes KeyFileText(const QString& Name)
{
    if (QFileInfo(Name).size() > kMaxKeyFileBytes)
        throw Exception(QStringLiteral("«%1» завеликий для файла ключів").arg(Name).toStdString());
    std::string text = ReadWholeFile(ToFileSystemName(Name));
    const auto wipe = qScopeGuard([&text] { SecureWipe(text.data(), text.size()); });
    return TSecretBytes(text);
}

} // namespace

TAgeForm::TAgeForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , m_ui(std::make_unique<Ui::TAgeForm>())
    , m_targetDialog{.Title = {}, .Filter = kAgeFilter, .DefaultExt = {}, .FileName = {}}
    , m_identityDialog{.Title = {}, .Filter = kKeyFileFilter, .DefaultExt = {}, .FileName = {}}
    , m_recipientsDialog{.Title = {}, .Filter = kKeyFileFilter, .DefaultExt = {}, .FileName = {}}
{
    m_ui->setupUi(this);
    AlignCaptionsToEdits(this);
    ApplyStoredFontPixelSize(this);
    connect(m_ui->EncryptButton, &QPushButton::clicked, this, Guarded(this, &TAgeForm::EncryptClick));
    connect(m_ui->DecryptButton, &QPushButton::clicked, this, Guarded(this, &TAgeForm::DecryptClick));
    connect(m_ui->SourceButton, &QPushButton::clicked, this, Guarded(this, &TAgeForm::SourceButtonClick));
    connect(m_ui->TargetButton, &QPushButton::clicked, this, Guarded(this, &TAgeForm::TargetButtonClick));
    connect(m_ui->IdentityButton, &QPushButton::clicked, this, Guarded(this, &TAgeForm::IdentityButtonClick));
    connect(m_ui->LoadRecipients, &QPushButton::clicked, this, Guarded(this, &TAgeForm::LoadRecipientsClick));
    connect(m_ui->RecipientsMode, &QRadioButton::toggled, this, Guarded(this, &TAgeForm::ModeChange));
    connect(m_ui->Passphrase, &QLineEdit::textChanged, this, Guarded(this, &TAgeForm::PassphraseChange));
    for (QLineEdit* edit : {m_ui->from1, m_ui->to1})
        connect(edit, &QLineEdit::textChanged, this, Guarded(this, &TAgeForm::from1Change));
    PressButtonsOnEnter(this);
    auto* drops = new TFileDrops(this, Guarded(this, &TAgeForm::TakeSource));
    drops->AddZone(m_ui->to1, [this](const QString& Name) { m_ui->to1->setText(Name); });
    drops->AddZone(m_ui->IdentityFile, [this](const QString& Name) { m_ui->IdentityFile->setText(Name); });
    drops->AddZone(m_ui->Recipients, Guarded(this, &TAgeForm::AddRecipientsFile));
    from1Change();
}

TAgeForm::~TAgeForm() = default;

void TAgeForm::PrepareDecryption(const QString& Source, const QString& Target)
{
    m_ui->to1->setText(Target);
    TakeSource(Source);
    (m_ui->PassphraseMode->isChecked() ? static_cast<QWidget*>(m_ui->Passphrase) : m_ui->IdentityFile)->setFocus();
}

void TAgeForm::hideEvent(QHideEvent* Event)
{
    m_ui->Passphrase->clear();
    m_ui->Confirmation->clear();
    QDialog::hideEvent(Event);
}

void TAgeForm::from1Change()
{
    const bool named = !m_ui->from1->text().isEmpty() && !m_ui->to1->text().isEmpty();
    m_ui->EncryptButton->setEnabled(named);
    m_ui->DecryptButton->setEnabled(named);
}

void TAgeForm::ModeChange()
{
    m_ui->Pages->setCurrentWidget(m_ui->RecipientsMode->isChecked() ? m_ui->RecipientsPage : m_ui->PassphrasePage);
}

void TAgeForm::PassphraseChange()
{
    const std::optional<TSecretBytes> password = TypedPassword(m_ui->Passphrase->text());
    m_ui->Strength->setText(password ? StrengthLine(*password) : QString());
}

TSecretBytes TAgeForm::PassphraseBytes() const
{
    return Utf8Secret(m_ui->Passphrase->text());
}

// An age file is being decrypted: the target is its name without ".age"; any other file is being
// encrypted into one with ".age" added.
void TAgeForm::TakeSource(const QString& Name)
{
    m_ui->from1->setText(Name);
    m_sourceDialog.FileName = Name;
    if (!m_ui->to1->text().isEmpty())
        return;
    if (Age::AgeKindOfFile(ToFileSystemName(Name)) == Age::TAgeKind::NotAge)
        m_ui->to1->setText(Name + kAgeSuffix);
    else if (Name.endsWith(kAgeSuffix, Qt::CaseInsensitive) && Name.size() > kAgeSuffix.size())
        m_ui->to1->setText(Name.chopped(kAgeSuffix.size()));
}

void TAgeForm::ChooseFile(TFileDialogOptions& Dialog, TRunFileDialog Run,
                          const std::function<void(const QString&)>& Take)
{
    const QString name = (Dialogs::Current().*Run)(this, Dialog);
    if (name.isEmpty())
        Dialogs::ShowMessage(this, UiText(Texts::kNoFileChosen), TMessageKind::Warning);
    else
        Take(name);
}

void TAgeForm::SourceButtonClick()
{
    ChooseFile(m_sourceDialog, &IDialogs::OpenFileName, [this](const QString& Name) { TakeSource(Name); });
}

void TAgeForm::TargetButtonClick()
{
    m_targetDialog.FileName = m_ui->to1->text();
    ChooseFile(m_targetDialog, &IDialogs::SaveFileName, [this](const QString& Name) { m_ui->to1->setText(Name); });
}

void TAgeForm::IdentityButtonClick()
{
    m_identityDialog.FileName = m_ui->IdentityFile->text();
    ChooseFile(m_identityDialog, &IDialogs::OpenFileName,
               [this](const QString& Name) { m_ui->IdentityFile->setText(Name); });
}

void TAgeForm::LoadRecipientsClick()
{
    ChooseFile(m_recipientsDialog, &IDialogs::OpenFileName, [this](const QString& Name) { AddRecipientsFile(Name); });
}

// The file's keys are checked before they join the list, so a wrong file is named while it is chosen.
void TAgeForm::AddRecipientsFile(const QString& Name)
{
    m_recipientsDialog.FileName = Name;
    const TSecretBytes text = KeyFileText(Name);
    try {
        (void)Age::ParseRecipients(text);
    } catch (const Age::EAgeError& Error) {
        ShowFailure(Error);
        return;
    }
    QString list = m_ui->Recipients->toPlainText();
    if (!list.isEmpty() && !list.endsWith(QChar('\n')))
        list += QChar('\n');
    m_ui->Recipients->setPlainText(list + QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TAgeForm::EncryptClick()
{
    RunAgeAction(true);
}

void TAgeForm::DecryptClick()
{
    RunAgeAction(false);
}

void TAgeForm::RunAgeAction(bool Encrypt)
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return;
    const std::string input = ToFileSystemName(m_ui->from1->text());
    const std::string output = ToFileSystemName(m_ui->to1->text());
    if (Refused(input, output))
        return;
    try {
        if (Encrypt ? EncryptFile(input, output) : DecryptFile(input, output))
            Dialogs::ShowMessage(this, UiText(Texts::kDone));
    } catch (const Age::EAgeError& Error) {
        ShowFailure(Error);
    } catch (const TPassphraseNotTyped&) {
        m_ui->PassphraseMode->setChecked(true);
        m_ui->Passphrase->setFocus();
        Dialogs::ShowMessage(this, FailureText(Age::TAgeFailure::PassphraseNeeded), TMessageKind::Warning);
    }
}

bool TAgeForm::Refused(const std::string& Input, const std::string& Output)
{
    switch (FileJobRefusal(Input, Output, TNameCheck::IdentityOnly)) {
    case TFileJobRefusal::SameFile:
        Dialogs::ShowMessage(this, UiText(Texts::kSameFiles), TMessageKind::Warning);
        return true;
    case TFileJobRefusal::SourceNotFound:
        Dialogs::ShowMessage(this, UiText(Texts::kFileNotFound), TMessageKind::Warning);
        return true;
    case TFileJobRefusal::None: return false;
    }
    return false;
}

bool TAgeForm::EncryptFile(const std::string& Input, const std::string& Output)
{
    Age::TEncryption encryption;
    TSecretBytes passphrase;
    if (!ReadEncryption(encryption, passphrase))
        return false;
    return RunLongJob(this, {.What = QStringLiteral("Шифрування файлу")}, [&](const TProgressCallback& OnProgress) {
               Age::EncryptFile(Input, Output, encryption, OnProgress);
           }) == TJobEnd::Finished;
}

bool TAgeForm::ReadEncryption(Age::TEncryption& Encryption, TSecretBytes& Passphrase)
{
    Encryption.Armor = m_ui->Armor->isChecked();
    if (m_ui->RecipientsMode->isChecked()) {
        if (m_ui->Recipients->toPlainText().trimmed().isEmpty()) {
            Dialogs::ShowMessage(this, FailureText(Age::TAgeFailure::NoRecipients), TMessageKind::Warning);
            return false;
        }
        Encryption.Recipients = Age::ParseRecipients(m_ui->Recipients->toPlainText().toStdString());
        return true;
    }
    if (m_ui->Passphrase->text().isEmpty()) {
        Dialogs::ShowMessage(this, FailureText(Age::TAgeFailure::EmptyPassphrase), TMessageKind::Warning);
        return false;
    }
    if (m_ui->Passphrase->text() != m_ui->Confirmation->text()) {
        Dialogs::ShowMessage(this, QStringLiteral("Парольна фраза і її підтвердження не збігаються"),
                             TMessageKind::Warning);
        return false;
    }
    Passphrase = PassphraseBytes();
    Encryption.Passphrase = &Passphrase;
    return true;
}

// The header tells which is needed: the passphrase is asked for only by a passphrase file.
bool TAgeForm::DecryptFile(const std::string& Input, const std::string& Output)
{
    Age::TDecryption decryption;
    if (!m_ui->IdentityFile->text().isEmpty()) {
        decryption.Identities = Age::ParseIdentities(KeyFileText(m_ui->IdentityFile->text()));
    }
    const TSecretBytes passphrase = PassphraseBytes();
    decryption.AskPassphrase = [&passphrase] {
        if (passphrase.empty())
            throw TPassphraseNotTyped{};
        return TSecretBytes(passphrase.data(), passphrase.size());
    };
    try {
        return RunLongJob(this, {.What = QStringLiteral("Розшифрування файлу")},
                          [&](const TProgressCallback& OnProgress) {
                              Age::DecryptFile(Input, Output, decryption, OnProgress);
                          }) == TJobEnd::Finished;
    } catch (const Age::EAgeError& Error) {
        if (Error.Failure() != Age::TAgeFailure::NoIdentityMatched || !decryption.Identities.empty())
            throw;
        m_ui->RecipientsMode->setChecked(true);
        Dialogs::ShowMessage(this,
                             QStringLiteral("Цей файл зашифровано для ключів отримувачів. Виберіть файл ключа "
                                            "(AGE-SECRET-KEY-1…) у полі «Файл ключа»."),
                             TMessageKind::Warning);
        return false;
    }
}

// A malformed key is named by the engine (which line, which text), so its words follow, explained.
void TAgeForm::ShowFailure(const Age::EAgeError& Error)
{
    QString text = FailureText(Error.Failure());
    QString explanation;
    if (Error.Failure() == Age::TAgeFailure::MalformedKey) {
        const QString message = QString::fromUtf8(Error.what());
        text += QChar('\n') + message;
        explanation = ExplainError(message);
    }
    Dialogs::ShowMessage(this, text, TMessageKind::Error, explanation);
}

void ShowAgeForm(QWidget* Owner, const QString& Source, const QString& Target)
{
    if (!Source.isEmpty())
        AgeForm->PrepareDecryption(Source, Target);
    CentreOver(AgeForm, Owner);
    AgeForm->exec();
}
