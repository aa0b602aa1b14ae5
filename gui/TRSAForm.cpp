// TRSAForm.cpp: the RSA window's handlers. They move texts between the memos, the files and RSA1.
#include "gui/TRSAForm.h"

#include "common/FileIdentity.h"
#include "common/SystemRandom.h"
#include "common/Texts.h"
#include "common/WholeFileText.h"
#include "gui/CaptionBaselines.h"
#include "gui/DefaultHandler.h"
#include "gui/Dialogs.h"
#include "gui/EnterPressesButtons.h"
#include "gui/FileDrops.h"
#include "gui/Fonts.h"
#include "gui/KeyMemo.h"
#include "gui/LongJob.h"
#include "gui/MemoText.h"
#include "gui/QtText.h"
#include "gui/RsaKeyMemos.h"
#include "gui/SecurityNote.h"
#include "gui/StoredSetting.h"
#include "gui/WindowPlacement.h"
#include "rsa/PemKeys.h"
#include "ui_TRSAForm.h"

#include <QFontDatabase>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

constexpr TEnumName<TKeyBits> kKeyBitsNames[] = {{"kb0512", kb0512}, {"kb1024", kb1024}, {"kb2048", kb2048}};
constexpr TEnumName<TSymKeyLength> kSymKeyLengthNames[] = {
    {"sk64", sk64}, {"sk128", sk128}, {"sk192", sk192}, {"sk256", sk256}};

const QString kNotChosen = UiText(Texts::kNoFileChosen);

TFileDialogOptions TextFileDialog()
{
    return {.Title = {}, .Filter = UiText(Texts::kTextFileFilter), .DefaultExt = QStringLiteral("txt"), .FileName = {}};
}

TFileDialogOptions PemFileDialog(const QString& Title, const QString& FileName)
{
    return {.Title = Title,
            .Filter = QStringLiteral("Ключі PEM (*.pem *.key *.pub);;Усі файли (*)"),
            .DefaultExt = QStringLiteral("pem"),
            .FileName = FileName};
}

const QString kFileNotSaved = QStringLiteral("Ви не зберегли файл!");

const QString kSafetyNote =
    QStringLiteral("RSA у цьому вікні — навчальне. Текст шифрується «голим» RSA, без доповнення (padding), яке захищає "
                   "справжні програми: однакові блоки дають однаковий шифротекст, а зміни в ньому ніхто не помітить. "
                   "Ключі на 512 біт сьогодні розкладають на множники за лічені години на звичайному комп'ютері.\n\n"
                   "Тож це вікно — щоб вивчати RSA і для власних файлів програми, а не для таємниць. Для справжніх "
                   "таємниць шифруйте файли у вікні «Сучасне шифрування (age)…» головного вікна.");

// Sixteen groups of four hexadecimal digits in two lines, one under the other in the label's fixed
// font, to be read aloud and compared.
QString GroupedFingerprint(const std::string& Digest)
{
    const QString caption = QStringLiteral("SHA-256: ");
    QStringList groups;
    for (std::size_t i = 0; i < Digest.size(); i += 4)
        groups << QString::fromLatin1(Digest.substr(i, 4));
    return caption + groups.mid(0, 8).join(' ') + '\n' + QString(caption.size(), ' ') + groups.mid(8).join(' ');
}

} // namespace

TRSAForm::TRSAForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TRSAForm>())
{
    m_ui->setupUi(this);
    AlignCaptionsToEdits(this);
    m_ui->PrivateK->MarkSecret();
    m_keyMemos = std::make_unique<TRsaKeyMemos>(
        this,
        TRsaKeyMemos::TControls{.Public = {.Memo = m_ui->PublicK, .Direction = m_ui->Encrypt, .Item = m_ui->N10},
                                .Private = {.Memo = m_ui->PrivateK, .Direction = m_ui->Decrypt, .Item = m_ui->N11},
                                .DoIt = m_ui->DoIt,
                                .N5121 = m_ui->N5121,
                                .N10241 = m_ui->N10241,
                                .N20481 = m_ui->N20481},
        RSA1, [this](TKeyBits Value) { ChooseKeyBits(Value); });
    ApplyStoredFontPixelSize(this);
    // The fingerprint's second line stands group under group below the first only in a fixed pitch.
    QFont fixedPitch = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixedPitch.setPixelSize(font().pixelSize());
    m_ui->Fingerprint->setFont(fixedPitch);
    PlaceMenuAboveClientArea(this, m_ui->MainMenu1);
    ApplyStoredSettings();
    ConnectHandlers();
    PressButtonsOnEnter(this);
    AcceptFileDrops();
    FormCreate();
}

TRSAForm::~TRSAForm() = default;

TErrorFacts TRSAForm::ErrorFacts() const
{
    return m_keyMemos->ErrorFacts();
}

void TRSAForm::ApplyStoredSettings()
{
    RSA1.SetKeyBits(StoredSetting(*this, "RSA1.KeyBits", kKeyBitsNames));
    RSA1.SetStatus(ToCp1251(property("RSA1.Status").toString()));
    RSA1.SetSymKeyLength(StoredSetting(*this, "RSA1.SymKeyLength", kSymKeyLengthNames));
}

void TRSAForm::ConnectHandlers()
{
    connect(m_ui->Button1, &QPushButton::clicked, this, Guarded(this, &TRSAForm::Button1Click));
    connect(m_ui->DoIt, &QPushButton::clicked, this, Guarded(this, &TRSAForm::DoItClick));
    const std::pair<QAction*, void (TRSAForm::*)()> items[] = {
        {m_ui->N7, &TRSAForm::N7Click},
        {m_ui->N8, &TRSAForm::N8Click},
        {m_ui->PublicKey2, &TRSAForm::PublicKey2Click},
        {m_ui->PrivateKey2, &TRSAForm::PrivateKey2Click},
        {m_ui->N3, &TRSAForm::N3Click},
        {m_ui->N2, &TRSAForm::N2Click},
        {m_ui->PublicKey1, &TRSAForm::PublicKey1Click},
        {m_ui->PrivateKey1, &TRSAForm::PrivateKey1Click},
        {m_ui->N6, &TRSAForm::N6Click},
        {m_ui->N10, &TRSAForm::N10Click},
        {m_ui->N11, &TRSAForm::N11Click},
        {m_ui->N12, &TRSAForm::N12Click},
        {m_ui->N5121, &TRSAForm::N5121Click},
        {m_ui->N10241, &TRSAForm::N10241Click},
        {m_ui->N20481, &TRSAForm::N20481Click},
        {m_ui->N16, &TRSAForm::N16Click},
        {m_ui->N17, &TRSAForm::N17Click},
        {m_ui->ExportPem, &TRSAForm::ExportPemClick},
        {m_ui->ImportPem, &TRSAForm::ImportPemClick},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, Guarded(this, handler));
    AttachSecurityNote(this, m_ui->SafetyNote, kSafetyNote);
    for (TKeyMemo* memo : {m_ui->PublicK, m_ui->PrivateK}) {
        connect(memo, &QPlainTextEdit::textChanged, this,
                [changed = Guarded(this, &TRSAForm::KeyMemoChange), memo] { changed(memo); });
        // Queued: the paste, or the drop of a text, ends before a message box opens.
        connect(
            memo, &TKeyMemo::Pasted, this, [offer = Guarded(this, &TRSAForm::OfferKeySize), memo] { offer(memo); },
            Qt::QueuedConnection);
    }
    connect(m_ui->PublicK, &QPlainTextEdit::textChanged, this, Guarded(this, &TRSAForm::ShowFingerprint));
}

// A file dropped on a memo is loaded into it, as its load item would load it; the rest of the
// window takes no file.
void TRSAForm::AcceptFileDrops()
{
    auto* drops = new TFileDrops(this);
    for (QPlainTextEdit* memo :
         std::initializer_list<QPlainTextEdit*>{m_ui->From1, m_ui->To1, m_ui->PublicK, m_ui->PrivateK})
        drops->AddZone(memo, [load = Guarded(this, &TRSAForm::LoadMemoFile), memo](const QString& FileName) {
            load(memo, FileName);
        });
}

void TRSAForm::FormCreate()
{
    m_ui->DoIt->setEnabled(false);
    m_ui->Decrypt->setEnabled(false);
    m_ui->N11->setEnabled(false);
    m_ui->N10->setEnabled(false);
    m_ui->Encrypt->setEnabled(false);
}

void TRSAForm::Button1Click()
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return; // a second press, delivered while the first one runs
    // The seeds decide the primes, so they come from the system's cryptographic source: the
    // component's own generator is seeded from the clock and would make keys guessable.
    const std::size_t seedBytes = static_cast<std::size_t>(RSA1.KeyDigits()) * sizeof(TDigit);
    SystemRandomBytes(Seed1.data(), seedBytes);
    SystemRandomBytes(Seed2.data(), seedBytes);
    // A cancelled search leaves the memos, and RSA1's keys, as they were.
    if (RunRsaJob(QStringLiteral("Пошук простих чисел для ключів"), TJobUnit::Candidates,
                  [this] { RSA1.GenerateKeys(Seed1, Seed2); }) == TJobEnd::Cancelled)
        return;
    SetMemoBytes(m_ui->PrivateK, RSA1.PrivateKey());
    SetMemoBytes(m_ui->PublicK, RSA1.PublicKey());
}

void TRSAForm::DoItClick()
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return;
    // The key is read from its memo on every run, so edits to the key memos count at once.
    if (m_ui->Encrypt->isChecked()) {
        if (IsEmpty(m_ui->From1))
            m_ui->To1->clear();
        else
            EncryptFrom1();
    } else {
        if (IsEmpty(m_ui->To1))
            m_ui->From1->clear();
        else
            DecryptTo1();
    }
}

void TRSAForm::EncryptFrom1()
{
    const std::string plain = MemoBytes(m_ui->From1);
    RSA1.SetPublicKey(MemoBytes(m_ui->PublicK));
    std::string cipher;
    if (RunRsaJob(QStringLiteral("Шифрування тексту"), TJobUnit::Bytes, [&] { RSA1.EncryptText(plain, cipher); }) ==
        TJobEnd::Finished)
        SetMemoBytes(m_ui->To1, cipher);
}

void TRSAForm::DecryptTo1()
{
    RSA1.SetPrivateKey(MemoBytes(m_ui->PrivateK));
    const std::string cipher = MemoBytes(m_ui->To1);
    std::string plain;
    if (RunRsaJob(QStringLiteral("Розшифрування тексту"), TJobUnit::Bytes, [&] { RSA1.DecryptText(cipher, plain); }) ==
        TJobEnd::Finished)
        SetMemoBytes(m_ui->From1, plain);
}

// RSA1's long work on the job's thread, reporting through its progress callback.
TJobEnd TRSAForm::RunRsaJob(const QString& What, TJobUnit Unit, const std::function<void()>& Work)
{
    return RunLongJob(this, {.What = What, .Unit = Unit}, [&](const TProgressCallback& OnProgress) {
        const TAttachedProgress attached(RSA1, OnProgress);
        Work();
    });
}

void TRSAForm::KeyMemoChange(const QPlainTextEdit* Memo)
{
    m_keyMemos->KeyChanged(Memo);
}

void TRSAForm::OfferKeySize(const QPlainTextEdit* Memo)
{
    m_keyMemos->OfferKeySize(Memo);
}

// The menu runs its direction even on an empty text.
void TRSAForm::N10Click()
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return;
    EncryptFrom1();
    m_ui->Encrypt->setChecked(true);
}

void TRSAForm::N11Click()
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return;
    DecryptTo1();
    m_ui->Decrypt->setChecked(true);
}

void TRSAForm::N12Click()
{
    for (QPlainTextEdit* memo :
         std::initializer_list<QPlainTextEdit*>{m_ui->PublicK, m_ui->PrivateK, m_ui->From1, m_ui->To1})
        memo->clear();
    m_ui->Encrypt->setEnabled(false);
    m_ui->Decrypt->setEnabled(false);
    m_ui->DoIt->setEnabled(false);
    m_ui->N10->setEnabled(false);
    m_ui->N11->setEnabled(false);
}

void TRSAForm::N5121Click()
{
    ChooseKeyBits(kb0512);
}

void TRSAForm::N10241Click()
{
    ChooseKeyBits(kb1024);
}

void TRSAForm::N20481Click()
{
    ChooseKeyBits(kb2048);
}

// The memos keep their keys: a key of another size then fails to load with RSA1's length message.
void TRSAForm::ChooseKeyBits(TKeyBits Value)
{
    // RSA1 reads the key size all through its work on the job's thread, and a change meanwhile gives
    // a pair that does not work: the size in use stays chosen until the job is done.
    const bool working = TWindowJob::Running(this);
    if (working)
        Value = RSA1.KeyBits();
    m_ui->N10241->setChecked(Value == kb1024);
    m_ui->N20481->setChecked(Value == kb2048);
    m_ui->N5121->setChecked(Value == kb0512);
    if (!working)
        RSA1.SetKeyBits(Value);
}

void TRSAForm::N16Click()
{
    // The item's check mark has already flipped: it says whether the text memos wrap.
    const bool wrap = m_ui->N16->isChecked();
    for (QPlainTextEdit* memo : {m_ui->From1, m_ui->To1}) {
        memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    }
}

void TRSAForm::N17Click()
{
    QFont font = m_ui->From1->font();
    if (!Dialogs::Current().ChooseFont(this, font))
        return;
    m_ui->From1->setFont(font);
    m_ui->To1->setFont(font);
}

void TRSAForm::N6Click()
{
    close();
}

void TRSAForm::N7Click()
{
    LoadMemo(m_ui->From1);
}

void TRSAForm::N8Click()
{
    LoadMemo(m_ui->To1);
}

void TRSAForm::PublicKey2Click()
{
    LoadMemo(m_ui->PublicK);
}

void TRSAForm::PrivateKey2Click()
{
    LoadMemo(m_ui->PrivateK);
}

void TRSAForm::N3Click()
{
    SaveMemo(m_ui->From1, QStringLiteral("Ви не зберегли файл!"));
}

void TRSAForm::N2Click()
{
    SaveMemo(m_ui->To1, QStringLiteral("Ви не зберигли файл!"));
}

void TRSAForm::PublicKey1Click()
{
    SaveMemo(m_ui->PublicK, QStringLiteral("Вы не зберегли файл!"));
}

// A saved private key is readable by its owner only, whatever file stood there, as vexilock-cli writes it.
void TRSAForm::PrivateKey1Click()
{
    SaveMemo(m_ui->PrivateK, QStringLiteral("Вы не зберегли файл!"), TNewFileAccess::OwnerOnly);
}

void TRSAForm::LoadMemo(QPlainTextEdit* Memo)
{
    const QString name = Dialogs::Current().OpenFileName(this, TextFileDialog());
    if (name.isEmpty()) {
        Dialogs::ShowMessage(this, kNotChosen, TMessageKind::Warning);
        return;
    }
    LoadMemoFile(Memo, name);
}

// The file holds the memo's text exactly: no header, no line break added at the end.
void TRSAForm::LoadMemoFile(QPlainTextEdit* Memo, const QString& FileName)
{
    SetMemoBytes(Memo, ReadWholeFile(ToFileSystemName(FileName)));
    if (m_keyMemos->IsKeyMemo(Memo))
        m_keyMemos->OfferKeySize(Memo);
}

void TRSAForm::SaveMemo(const QPlainTextEdit* Memo, const QString& CancelledMessage, TNewFileAccess Access)
{
    const QString name = Dialogs::Current().SaveFileName(this, TextFileDialog());
    if (name.isEmpty()) {
        Dialogs::ShowMessage(this, CancelledMessage, TMessageKind::Warning);
        return;
    }
    // Converted before the file is opened: a text that cannot be written leaves the file untouched.
    const std::string bytes = MemoBytes(Memo);
    WriteWholeFile(ToFileSystemName(name), bytes, Access);
}

void TRSAForm::ShowFingerprint()
{
    const std::optional<std::string> digest = PublicKeyFingerprint(MemoBytes(m_ui->PublicK));
    m_ui->Fingerprint->setText(digest ? GroupedFingerprint(*digest) : QString());
}

// The public key, then the private one when its memo holds one: both are made before any dialog
// opens, so a key that cannot be written is refused before a file is named.
void TRSAForm::ExportPemClick()
{
    const std::string publicKey = MemoBytes(m_ui->PublicK);
    const std::string publicPem = PublicKeyPem(publicKey);
    const bool withPrivate = !IsEmpty(m_ui->PrivateK);
    const TSecretBytes privatePem =
        withPrivate ? PrivateKeyPem(publicKey, MemoBytes(m_ui->PrivateK), TPrivateKeyForm::Pkcs1) : TSecretBytes();
    const QString publicName = Dialogs::Current().SaveFileName(
        this, PemFileDialog(QStringLiteral("Зберегти відкритий ключ у PEM"), QStringLiteral("public.pem")));
    if (publicName.isEmpty()) {
        Dialogs::ShowMessage(this, kFileNotSaved, TMessageKind::Warning);
        return;
    }
    WriteWholeFile(ToFileSystemName(publicName), publicPem);
    if (!withPrivate)
        return;
    const QString privateName = Dialogs::Current().SaveFileName(
        this, PemFileDialog(QStringLiteral("Зберегти закритий ключ у PEM"), QStringLiteral("private.pem")));
    if (privateName.isEmpty()) {
        Dialogs::ShowMessage(this, kFileNotSaved, TMessageKind::Warning);
        return;
    }
    if (SameDestination(ToFileSystemName(privateName), ToFileSystemName(publicName))) {
        Dialogs::ShowMessage(this, UiText(Texts::kSameFiles), TMessageKind::Warning);
        return;
    }
    WriteWholeFile(ToFileSystemName(privateName), privatePem, TNewFileAccess::OwnerOnly);
}

// The key size follows the imported key. A public key alone leaves the private key memo as it was.
void TRSAForm::ImportPemClick()
{
    const QString name =
        Dialogs::Current().OpenFileName(this, PemFileDialog(QStringLiteral("Імпорт ключа з PEM"), QString()));
    if (name.isEmpty()) {
        Dialogs::ShowMessage(this, kNotChosen, TMessageKind::Warning);
        return;
    }
    const TImportedKeys keys = ImportPem(ReadWholeFile(ToFileSystemName(name)));
    ChooseKeyBits(keys.Bits);
    if (!keys.PrivateKey.empty())
        SetMemoBytes(m_ui->PrivateK, keys.PrivateKey);
    SetMemoBytes(m_ui->PublicK, keys.PublicKey);
}
