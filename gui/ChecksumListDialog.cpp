// ChecksumListDialog.cpp: the list's check on a job's thread, its rows handed to the table as they
// come, and the tally.
#include "gui/ChecksumListDialog.h"

#include "common/FileDescriptors.h"
#include "gui/ChecksumLineText.h"
#include "gui/CountText.h"
#include "gui/Dialogs.h"
#include "gui/LongJob.h"
#include "gui/QtText.h"
#include "gui/WindowPlacement.h"
#include "hash/DigestMatch.h"
#include "hash/HashTypeList.h"
#include "ui_ChecksumListDialog.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidgetItem>
#include <utility>

namespace {

constexpr int kFileColumn = 0;
constexpr int kTypeColumn = 1;
constexpr int kResultColumn = 2;

const QString kListFilter = QStringLiteral("Списки контрольних сум (*SUMS *SUM *.sha1 *.sha256 *.sha384 *.sha512 "
                                           "*.md5 *.sfv *.txt);;Усі файли (*)");

// One name for the whole process: the list dialog proposes the list chosen last.
QString g_lastListName;

QString Label(std::uint32_t HashType)
{
    for (const THashListEntry& entry : kHashTypeList)
        if (entry.HashType == HashType)
            return QString::fromLatin1(entry.Label);
    return QStringLiteral("?");
}

// The type a line's digest was found to be, or the types it may be when none matched.
QString TypeText(const TChecksumListItem& Item)
{
    if (Item.Verdict.Kind == TChecksumVerdict::Matched)
        return Label(Item.Verdict.Match.Request.HashType) +
               (Item.Verdict.Match.OtherOrder ? QStringLiteral(" (порядок байтів інших програм)") : QString());
    QStringList labels;
    for (const THashRequest& type : Item.Line.Entry.Types)
        labels << Label(type.HashType);
    return labels.join(QStringLiteral(" або "));
}

// The system's words for why a file could not be read, in Ukrainian where they are the usual ones.
QString ReasonText(const std::string& Reason)
{
    static const std::pair<const char*, const char*> kReasons[] = {
        {"Is a directory", "це папка, а не файл"},
        {"Not a regular file", "це не звичайний файл (пристрій, канал чи сокет)"},
        {"Permission denied", "немає дозволу читати файл"},
        {kShrankReason, "файл зменшився, поки його читали"},
        {"Input/output error", "збій носія під час читання"},
    };
    for (const auto& [english, ukrainian] : kReasons)
        if (Reason == english)
            return QString::fromUtf8(ukrainian);
    return QString::fromStdString(Reason);
}

QString VerdictText(const TChecksumVerdict& Verdict)
{
    switch (Verdict.Kind) {
    case TChecksumVerdict::Matched: return QStringLiteral("Збігається");
    case TChecksumVerdict::Mismatched: return QStringLiteral("Не збігається");
    case TChecksumVerdict::Missing: return QStringLiteral("Немає файлу");
    case TChecksumVerdict::Unreadable: break;
    }
    return QStringLiteral("Помилка читання: ") + ReasonText(Verdict.Reason);
}

} // namespace

void TChecksumListDialog::ChooseAndCheck(QWidget* Owner)
{
    const QString name = Dialogs::Current().OpenFileName(Owner, {.Title = QStringLiteral("Список контрольних сум"),
                                                                 .Filter = kListFilter,
                                                                 .DefaultExt = {},
                                                                 .FileName = g_lastListName});
    if (!name.isEmpty())
        Open(Owner, name);
}

void TChecksumListDialog::Open(QWidget* Owner, const QString& ListName)
{
    const TWindowJob turn(Owner);
    if (!turn.Taken())
        return;
    g_lastListName = ListName;
    auto* dialog = new TChecksumListDialog(ListName, Owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->activateWindow(); // the keyboard goes to the table, even where no window manager gives it
    dialog->Check();
}

bool TChecksumListDialog::CheckDroppedList(QWidget* Owner, const QString& FileName)
{
    switch (LookOfChecksumList(ToFileSystemName(FileName))) {
    case TChecksumListLook::NotAList: return false;
    case TChecksumListLook::PerhapsAList:
        if (!Dialogs::Current().Confirm(
                Owner, QStringLiteral("Файл «%1» схожий на список контрольних сум. Перевірити файли за цим "
                                      "списком?\n\n«Так» — перевірити файли зі списку, «Ні» — обчислити хеш самого "
                                      "файлу.")
                           .arg(QFileInfo(FileName).fileName())))
            return false;
        break;
    case TChecksumListLook::AList: break;
    }
    Open(Owner, FileName);
    return true;
}

TChecksumListDialog::TChecksumListDialog(const QString& ListName, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ChecksumListDialog>())
    , m_listName(ListName)
{
    m_ui->setupUi(this);
    m_ui->ListName->setText(ListName);
    // Names and types take what they need; the verdict, the longest for a line that cannot be read,
    // takes the rest and shows whole in its tooltip.
    QHeaderView* header = m_ui->ResultTable->horizontalHeader();
    header->setSectionResizeMode(kFileColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kTypeColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kResultColumn, QHeaderView::Stretch);
    m_ui->ResultTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    CentreOver(this, parent);
    m_ui->ResultTable->setFocus();
}

TChecksumListDialog::~TChecksumListDialog() = default;

void TChecksumListDialog::Check()
{
    const std::string name = ToFileSystemName(m_listName);
    std::string failure;
    const auto check = [&](const TProgressCallback& OnProgress) {
        const auto done = [this](const TChecksumListItem& Item) {
            {
                const std::lock_guard lock(m_doneLock);
                m_done.push_back(Item);
            }
            QMetaObject::invokeMethod(this, &TChecksumListDialog::ShowDoneItems, Qt::QueuedConnection);
        };
        failure = CheckChecksumListFile(name, done, OnProgress);
    };
    // Every window waits, the hashing window that owns this one among them: closing it meanwhile asks
    // to cancel first, rather than taking this window away from under its job.
    const TJobEnd end = RunLongJob(this, {.What = QStringLiteral("Перевірка файлів за списком")}, check);
    ShowDoneItems();
    ShowSummary(end == TJobEnd::Cancelled, QString::fromStdString(failure));
}

void TChecksumListDialog::ShowDoneItems()
{
    std::vector<TChecksumListItem> items;
    {
        const std::lock_guard lock(m_doneLock);
        items.swap(m_done);
    }
    for (const TChecksumListItem& item : items)
        AddRow(item);
    if (!items.empty())
        m_ui->ResultTable->scrollToBottom();
}

void TChecksumListDialog::AddRow(const TChecksumListItem& Item)
{
    QTableWidget* table = m_ui->ResultTable;
    const int row = table->rowCount();
    table->insertRow(row);
    QString file, type, result;
    if (Item.Line.Kind == TChecksumLine::TKind::Unreadable) {
        ++m_tally.BadLines;
        file = QStringLiteral("рядок %1 списку").arg(GroupedNumber(Item.Number));
        type = QStringLiteral("—");
        result = QStringLiteral("Рядок не прочитано: ") + ChecksumLineProblemText(Item.Line.Problem);
    } else {
        switch (Item.Verdict.Kind) {
        case TChecksumVerdict::Matched: ++m_tally.Matched; break;
        case TChecksumVerdict::Mismatched: ++m_tally.Mismatched; break;
        case TChecksumVerdict::Missing: ++m_tally.Missing; break;
        case TChecksumVerdict::Unreadable: ++m_tally.Unreadable; break;
        }
        file = QString::fromStdString(Item.Line.Entry.Name);
        type = TypeText(Item);
        result = VerdictText(Item.Verdict);
    }
    auto* fileItem = new QTableWidgetItem(file);
    fileItem->setToolTip(file);
    table->setItem(row, kFileColumn, fileItem);
    table->setItem(row, kTypeColumn, new QTableWidgetItem(type));
    auto* resultItem = new QTableWidgetItem(result);
    resultItem->setToolTip(result);
    table->setItem(row, kResultColumn, resultItem);
}

void TChecksumListDialog::ShowSummary(bool Cancelled, const QString& Failure)
{
    const TTally& t = m_tally;
    const std::uint64_t files = t.Matched + t.Mismatched + t.Missing + t.Unreadable;
    QStringList parts;
    if (Cancelled)
        parts << QStringLiteral("Перевірку скасовано.");
    if (!Failure.isEmpty())
        parts << QStringLiteral("Список не вдалося прочитати: %1.").arg(Failure);
    if (files == 0 && t.BadLines == 0 && !Cancelled && Failure.isEmpty())
        parts << QStringLiteral("У списку немає жодного рядка з контрольною сумою.");
    if (files > 0 && t.Matched == files && t.BadLines == 0 && !Cancelled && Failure.isEmpty())
        parts << QStringLiteral("Усі файли збігаються.");
    if (files > 0)
        parts << QStringLiteral("Перевірено %1: збігаються — %2, не збігаються — %3, немає — %4, не прочитано — %5.")
                     .arg(CountWithNoun(files, {"файл", "файли", "файлів"}), GroupedNumber(t.Matched),
                          GroupedNumber(t.Mismatched), GroupedNumber(t.Missing), GroupedNumber(t.Unreadable));
    if (t.BadLines > 0)
        parts << QStringLiteral("Не вдалося прочитати %1 списку.")
                     .arg(CountWithNoun(t.BadLines, {"рядок", "рядки", "рядків"}));
    m_ui->Summary->setText(parts.join(QChar(' ')));
}
