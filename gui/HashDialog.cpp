// HashDialog.cpp: the hashing window's commands. Text and files go to the hash library as they are;
// the window shows its digest or its error.
#include "gui/HashDialog.h"

#include "common/Exception.h"
#include "gui/AllHashesDialog.h"
#include "gui/CaptionBaselines.h"
#include "gui/ChecksumListDialog.h"
#include "gui/ChecksumListWriterDialog.h"
#include "gui/DefaultHandler.h"
#include "gui/Dialogs.h"
#include "gui/EnterPressesButtons.h"
#include "gui/FileDrops.h"
#include "gui/LongJob.h"
#include "gui/MemoText.h"
#include "gui/QtText.h"
#include "gui/WindowPlacement.h"
#include "hash/CryptoAPI.h"
#include "hash/DigestMatch.h"
#include "hash/HashTypeList.h"
#include "ui_HashDialog.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QTextDocument>

namespace {

const QString kErrorPrefix = QStringLiteral("Error: ");

// One name for the whole process: each opening's file dialog proposes the file chosen last.
QString g_lastFileName;

} // namespace

THashDialog::THashDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::HashDialog>())
{
    m_ui->setupUi(this);
    m_caption = windowTitle();
    setFixedSize(size());
    // The box is under two lines tall: with the default margin a wrapped digest's second line would not show at all.
    m_ui->ResultBox107->document()->setDocumentMargin(1);
    AlignCaptionsToEdits(this);
    CentreOnDesktop(this);
    FillTypeList();
    UpdateTextHash();
    // No control has the focus at first: the window holds it until the user picks one.
    setFocus();
    const auto update = Guarded(this, &THashDialog::UpdateTextHash);
    connect(m_ui->TextBox102, &QPlainTextEdit::textChanged, this, update);
    connect(m_ui->TypeList101, &QComboBox::currentIndexChanged, this, update);
    connect(m_ui->FileButton105, &QPushButton::clicked, this, Guarded(this, &THashDialog::FileButton105Click));
    m_ui->ResultBox107->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->ResultBox107, &QWidget::customContextMenuRequested, this, &THashDialog::ResultBoxMenu);
    connect(m_ui->AllDigestsItem, &QAction::triggered, this, Guarded(this, &THashDialog::AllDigestsClick));
    connect(m_ui->CompareClipboardItem, &QAction::triggered, this, Guarded(this, &THashDialog::CompareClipboardClick));
    connect(m_ui->CheckListItem, &QAction::triggered, this, Guarded(this, &THashDialog::CheckListClick));
    connect(m_ui->WriteChecksumListItem, &QAction::triggered, this, [this] { OpenChecksumListWriter(this); });
    m_ui->TextBox102->installEventFilter(this);
    PressButtonsOnEnter(this);
    new TFileDrops(this, Guarded(this, &THashDialog::FileDropped)); // anywhere in the window, the text box too
}

THashDialog::~THashDialog() = default;

void THashDialog::FillTypeList()
{
    for (const THashListEntry& entry : kHashTypeList)
        m_ui->TypeList101->addItem(QString::fromLatin1(entry.Label));
    m_ui->TypeList101->setCurrentIndex(0);
}

std::optional<std::uint32_t> THashDialog::SelectedType() const
{
    const int position = m_ui->TypeList101->currentIndex();
    if (position < 0)
        return std::nullopt;
    return static_cast<std::size_t>(position) < kHashTypeList.size() ? kHashTypeList[position].HashType : 0;
}

bool THashDialog::eventFilter(QObject* Watched, QEvent* Event)
{
    // Gaining or losing the focus recomputes the text digest, as a change of the text does.
    if (Watched == m_ui->TextBox102 && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut))
        Guarded(this, &THashDialog::UpdateTextHash)();
    return QDialog::eventFilter(Watched, Event);
}

void THashDialog::UpdateTextHash()
{
    const std::optional<std::uint32_t> type = SelectedType();
    if (!type || TWindowJob::Running(this))
        return;
    std::string bytes;
    try {
        bytes = MemoBytes(m_ui->TextBox102);
    } catch (const EConvertError& e) {
        // Hashing other bytes than the ones shown would give a wrong digest; the result box says why.
        ShowError(kErrorPrefix + QString::fromUtf8(e.what()), {});
        return;
    }
    const THashRequest request{.HashType = *type};
    ShowResult(*type, HashBufSet({&request, 1}, bytes).front(), {});
}

void THashDialog::FileButton105Click()
{
    if (TWindowJob::Running(this))
        return;
    // "*" rather than "*.*": here a name needs no dot to be a file.
    const QString name = Dialogs::Current().OpenFileName(
        this, {.Title = {}, .Filter = QStringLiteral("Any file (*)"), .DefaultExt = {}, .FileName = g_lastFileName});
    if (name.isEmpty())
        return;
    HashChosenFile(name);
}

void THashDialog::HashChosenFile(const QString& FileName)
{
    if (TWindowJob::Running(this))
        return;
    g_lastFileName = FileName;
    UpdateFileHash(FileName);
}

void THashDialog::FileDropped(const QString& FileName)
{
    if (!TWindowJob::Running(this) && !TChecksumListDialog::CheckDroppedList(this, FileName))
        HashChosenFile(FileName);
}

void THashDialog::UpdateFileHash(const QString& FileName)
{
    const std::optional<std::uint32_t> type = SelectedType();
    if (!type)
        return;
    const THashRequest request{.HashType = *type};
    std::vector<THashResult> results;
    const std::optional<int> code =
        HashFileJob(FileName, {&request, 1}, QStringLiteral("Обчислення хешу файлу"), results);
    if (!code)
        return;
    ShowResult(*type,
               *code == HASH_NOERROR ? results.front() : THashResult{.Code = *code, .Digest = {}, .OtherOrder = {}},
               FileName);
}

std::optional<int> THashDialog::HashFileJob(const QString& FileName, std::span<const THashRequest> Requests,
                                            const QString& What, std::vector<THashResult>& Results)
{
    // The file is read on the job's thread. This window waits, so the digest shown is always of
    // the type shown; the main window stays usable. Its callers return while the turn is held.
    const TWindowJob turn(this);
    m_ui->TypeList101->setEnabled(false);
    const auto enableList = qScopeGuard([this] { m_ui->TypeList101->setEnabled(true); });
    const std::string name = ToFileSystemName(FileName);
    int code = HASH_NOERROR;
    const auto hashFile = [&](const TProgressCallback& OnProgress) {
        code = HashFileSet(Requests, name, Results, OnProgress);
    };
    if (RunLongJob(this, {.What = What, .AllWindowsWait = false}, hashFile) == TJobEnd::Cancelled)
        return std::nullopt;
    return code;
}

void THashDialog::ShowResult(std::uint32_t HashType, const THashResult& Result, const QString& FileName)
{
    if (Result.Code != HASH_NOERROR) {
        ShowError(HashErrorText(Result.Code), FileName);
        return;
    }
    m_ui->ResultBox107->setPlainText(QString::fromLatin1(Result.Digest));
    m_shown = TShownDigest{.HashType = HashType, .Result = Result, .FileName = FileName};
    NameShownFile(FileName);
}

void THashDialog::ShowError(const QString& Text, const QString& FileName)
{
    m_ui->ResultBox107->setPlainText(Text);
    m_shown.reset();
    NameShownFile(FileName);
}

// The caption says which file the result box speaks of; the controls keep their places.
void THashDialog::NameShownFile(const QString& FileName)
{
    setWindowTitle(FileName.isEmpty() ? m_caption : m_caption + QStringLiteral(" — ") + QFileInfo(FileName).fileName());
}

void THashDialog::ResultBoxMenu(const QPoint& Position)
{
    // Qt's own entries (copy, select all) first, then the window's. With nothing selected, "Копіювати"
    // copies the whole box rather than nothing: a digest is wanted whole.
    const std::unique_ptr<QMenu> menu(m_ui->ResultBox107->createStandardContextMenu(Position));
    QPlainTextEdit* box = m_ui->ResultBox107;
    if (auto* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
        copy && !box->textCursor().hasSelection() && !box->document()->isEmpty()) {
        disconnect(copy, &QAction::triggered, nullptr, nullptr);
        connect(copy, &QAction::triggered, this, [box] { QGuiApplication::clipboard()->setText(box->toPlainText()); });
        copy->setEnabled(true);
    }
    menu->addSeparator();
    menu->addAction(m_ui->AllDigestsItem);
    menu->addAction(m_ui->CompareClipboardItem);
    menu->addAction(m_ui->CheckListItem);
    menu->addAction(m_ui->WriteChecksumListItem);
    menu->exec(m_ui->ResultBox107->viewport()->mapToGlobal(Position));
}

void THashDialog::AllDigestsClick()
{
    if (TWindowJob::Running(this))
        return;
    const std::vector<THashRequest> requests = TAllHashesDialog::Requests();
    // The file while the result box shows its digest; the text otherwise.
    TAllDigests digests{.FileName = m_shown ? m_shown->FileName : QString(), .Results = {}};
    if (digests.FileName.isEmpty()) {
        digests.Results = HashBufSet(requests, MemoBytes(m_ui->TextBox102));
    } else {
        const std::optional<int> code = HashFileJob(
            digests.FileName, requests, QStringLiteral("Обчислення хешів файлу всіма алгоритмами"), digests.Results);
        if (!code)
            return;
        if (*code != HASH_NOERROR) {
            Dialogs::ShowMessage(this, HashErrorText(*code), TMessageKind::Error, HashErrorExplanation(*code));
            return;
        }
    }
    auto* table = new TAllHashesDialog(std::move(digests), this);
    table->setAttribute(Qt::WA_DeleteOnClose);
    table->show();
    table->activateWindow(); // the keyboard goes to the table, even where no window manager gives it
}

void THashDialog::CompareClipboardClick()
{
    if (TWindowJob::Running(this))
        return;
    if (!m_shown) {
        Dialogs::ShowMessage(this, QStringLiteral("Поле «Результат (хеш)» не містить хешу, тож порівнювати нічого."),
                             TMessageKind::Warning);
        return;
    }
    const std::optional<std::string> pasted = NormalDigest(QGuiApplication::clipboard()->text().toStdString());
    if (!pasted) {
        Dialogs::ShowMessage(this,
                             QStringLiteral("У буфері обміну немає хешу. Скопіюйте хеш (шістнадцяткові цифри, між "
                                            "байтами можна пробіли або двокрапки) і спробуйте знову."),
                             TMessageKind::Warning);
        return;
    }
    // The digest as shown, not computed again: the file may have changed since.
    const THashRequest request{.HashType = m_shown->HashType};
    const std::vector<TDigestMatch> matches = MatchDigest(*pasted, {&request, 1}, {&m_shown->Result, 1});
    if (matches.empty())
        Dialogs::ShowMessage(this, QStringLiteral("Не збігається"), TMessageKind::Warning);
    else if (matches.front().OtherOrder)
        Dialogs::ShowMessage(this, QStringLiteral("Збігається (у порядку байтів інших програм)"));
    else
        Dialogs::ShowMessage(this, QStringLiteral("Збігається"));
}

void THashDialog::CheckListClick()
{
    if (!TWindowJob::Running(this))
        TChecksumListDialog::ChooseAndCheck(this);
}
