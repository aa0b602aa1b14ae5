// TPassTestForm.cpp: the dictionary check's handlers. The word list lives in DictText; TWordList
// loads, counts and searches it, and TLeakedList searches a leaked-password list where it lies.
#include "gui/TPassTestForm.h"

#include "common/FileIdentity.h"
#include "common/Texts.h"
#include "gui/CaptionBaselines.h"
#include "gui/CountText.h"
#include "gui/DefaultHandler.h"
#include "gui/Dialogs.h"
#include "gui/EnterPressesButtons.h"
#include "gui/FileDrops.h"
#include "gui/Fonts.h"
#include "gui/LongJob.h"
#include "gui/QtText.h"
#include "gui/StrengthLine.h"
#include "gui/TIndex.h"
#include "gui/WindowSet.h"
#include "passwords/LeakedList.h"
#include "passwords/UserWords.h"
#include "ui_TPassTestForm.h"

#include <QDir>
#include <chrono>
#include <memory>
#include <optional>

namespace {

// Each estimate scans the whole list (about a millisecond per megabyte): past this size it waits
// until the typing pauses for kStrengthDelay, and then reads the list as long work.
constexpr std::size_t kPromptListBytes = 16 << 20;
constexpr auto kStrengthDelay = std::chrono::milliseconds(200);

constexpr TNounForms kTimes{.One = "раз", .Few = "рази", .Many = "разів"};

} // namespace

TPassTestForm::TPassTestForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TPassTestForm>())
{
    m_ui->setupUi(this);
    AlignCaptionsToEdits(this);
    ApplyStoredFontPixelSize(this);
    setFixedSize(size());
    // The list is looked for first where the program was started.
    m_ui->Path2Dic->setText(QDir::current().absoluteFilePath(QStringLiteral("dic.txt")));
    connect(m_ui->Button2, &QPushButton::clicked, this, Guarded(this, &TPassTestForm::Button2Click));
    connect(m_ui->Button1, &QPushButton::clicked, this, Guarded(this, &TPassTestForm::Button1Click));
    connect(m_ui->Pass, &QLineEdit::textChanged, this, Guarded(this, &TPassTestForm::PassChange));
    m_strengthDelay.setSingleShot(true);
    m_strengthDelay.setInterval(kStrengthDelay);
    connect(&m_strengthDelay, &QTimer::timeout, this, Guarded(this, &TPassTestForm::ShowStrength));
    PressButtonsOnEnter(this);
    auto* drops = new TFileDrops(this, Guarded(this, &TPassTestForm::SearchDroppedList));
    drops->AddZone(m_ui->Path2Dic, Guarded(this, &TPassTestForm::TakeWordList));
}

TPassTestForm::~TPassTestForm() = default;

void TPassTestForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    Guarded(this, &TPassTestForm::FormShow)();
}

// The main window is absent only when this window is built on its own.
void TPassTestForm::FormShow()
{
    if (Index)
        m_ui->Pass->setText(Index->PassText());
}

void TPassTestForm::Button2Click()
{
    const TFileDialogOptions options{.Title = {},
                                     .Filter = QStringLiteral("Словарь (*.dic);;Блокнот (*.txt);;Все файлы (*)"),
                                     .DefaultExt = {},
                                     .FileName = QDir::currentPath()};
    const QString name = Dialogs::Current().OpenFileName(this, options);
    if (name.isEmpty())
        Dialogs::ShowMessage(this, UiText(Texts::kNoFileChosen), TMessageKind::Warning);
    else
        TakeWordList(name);
}

void TPassTestForm::TakeWordList(const QString& FileName)
{
    m_ui->Path2Dic->setText(FileName);
}

// The search reads the list named in Path2Dic, so the name goes there first: the list shown, the
// count and the name always belong together, and the next press reads the same file again.
void TPassTestForm::SearchDroppedList(const QString& FileName)
{
    TakeWordList(FileName);
    Button1Click();
}

// The dictionary mode is the only one: nothing deselects Dic.
void TPassTestForm::Button1Click()
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return;
    const std::string name = ToFileSystemName(m_ui->Path2Dic->text());
    if (!FileExists(name)) {
        Dialogs::ShowMessage(this, UiText(Texts::kDictionaryNotFound), TMessageKind::Warning);
        return;
    }
    const std::string password = ToCp1251(m_ui->Pass->text());
    // The list is loaded and searched on the job's thread; a cancelled job leaves the shown list. A
    // leaked-password list stays in its file and is searched by hash.
    std::optional<TWordList> list;
    std::shared_ptr<const TLeakedList> leaked;
    TLeakedAnswer answer;
    bool found = false;
    const auto loadAndFind = [&](const TProgressCallback& OnProgress) {
        if (std::optional<TLeakedList> opened = TLeakedList::Open(name)) {
            leaked = std::make_shared<const TLeakedList>(std::move(*opened));
            answer = leaked->FindPassword(password, OnProgress);
            return;
        }
        list = TWordList::LoadFromFile(name, OnProgress);
        found = list->Find(password, OnProgress); // exactly the password's bytes as a whole line
    };
    if (RunLongJob(this, {.What = QStringLiteral("Пошук пароля у словнику")}, loadAndFind) == TJobEnd::Cancelled)
        return;
    if (leaked) {
        ShowLeakedVerdict(leaked, password, answer);
        return;
    }
    m_foundInLeaks.clear();
    m_ui->DictText->SetLines(std::move(*list));
    ShowStrength();
    m_ui->KolvoStrok->setText(UiText(Texts::kLineCount) + QString::number(m_ui->DictText->Lines().Count()));
    m_ui->KolvoStrok->adjustSize();
    Dialogs::ShowMessage(this, UiText(found ? Texts::kPasswordFound : Texts::kPasswordNotFound));
}

// The answer first, with the list shown where the password's line is or would be; then the lines are
// counted on the job's thread, with progress and Cancel, and the count is shown when done. Until then,
// or after a cancel, no count stands beside the new list.
void TPassTestForm::ShowLeakedVerdict(const std::shared_ptr<const TLeakedList>& List, std::string_view Password,
                                      const TLeakedAnswer& Answer)
{
    m_ui->DictText->SetLeakedList(List);
    m_ui->DictText->ShowLineAt(Answer.LineStart);
    m_ui->KolvoStrok->clear();
    m_foundInLeaks = Answer.Seen ? TSecretBytes(Password) : TSecretBytes();
    ShowStrength();
    Dialogs::ShowMessage(this, Answer.Seen ? UiText(Texts::kPasswordFound) + QChar('\n') + UiText(Texts::kSeenInLeaks) +
                                                 CountWithNoun(*Answer.Seen, kTimes)
                                           : UiText(Texts::kPasswordNotFound));
    std::uint64_t lines = 0;
    const auto count = [&](const TProgressCallback& OnProgress) { lines = List->CountLines(OnProgress); };
    if (RunLongJob(this, {.What = QStringLiteral("Підрахунок рядків словника")}, count) == TJobEnd::Cancelled)
        return;
    m_ui->KolvoStrok->setText(UiText(Texts::kLineCount) + QString::number(lines));
    m_ui->KolvoStrok->adjustSize();
}

void TPassTestForm::PassChange()
{
    if (m_ui->DictText->Lines().Size() > kPromptListBytes)
        m_strengthDelay.start();
    else
        ShowStrength();
}

void TPassTestForm::ShowStrength()
{
    m_strengthDelay.stop();
    if (LongJobRunning()) { // a search or a count holds the window: the estimate comes after it
        m_strengthDelay.start();
        return;
    }
    const std::optional<TSecretBytes> password = TypedPassword(m_ui->Pass->text());
    const std::optional<TListWords> words = password ? ListWords(*password) : std::nullopt;
    m_ui->Strength->setText(words ? StrengthLine(*password, words->Words, words->Listed) : QString());
}

// A big list is read as long work: the window stays painted and the reading can be cancelled, which
// leaves no estimate rather than one that misses the list's words.
std::optional<TPassTestForm::TListWords> TPassTestForm::ListWords(std::string_view Password)
{
    TUserWords words(Password);
    const TWordList& list = m_ui->DictText->Lines();
    const auto offer = [&](const TProgressCallback& OnProgress) { list.OfferLines(words, OnProgress); };
    if (list.Size() <= kPromptListBytes)
        offer({});
    else if (RunLongJob(this, {.What = QStringLiteral("Оцінка надійності пароля")}, offer) == TJobEnd::Cancelled)
        return std::nullopt;
    if (!m_foundInLeaks.empty() && Password == m_foundInLeaks)
        words.TakeWholePassword();
    const bool listed = words.Listed();
    return TListWords{words.TakeWords(), listed};
}
