// AllHashesDialog.cpp: the table of every type's digest, its copies and its search.
#include "gui/AllHashesDialog.h"

#include "gui/EnterPressesButtons.h"
#include "gui/ErrorExplanations.h"
#include "gui/QtText.h"
#include "gui/WindowPlacement.h"
#include "hash/ChecksumList.h"
#include "hash/DigestMatch.h"
#include "hash/HashTypeList.h"
#include "ui_AllHashesDialog.h"

#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <algorithm>
#include <optional>

namespace {

const QString kTextSource = QStringLiteral("Текст");
const QString kOtherOrderNote = QStringLiteral(" (порядок байтів інших програм)");

constexpr int kLabelColumn = 0;
constexpr int kDigestColumn = 1;

// A marked row is tinted green over the table's own base, light or dark, so the table's text
// colour reads on it as it reads on the other rows.
QBrush MatchBackground(const QPalette& Palette)
{
    const QColor base = Palette.color(QPalette::Base);
    const QColor green(0, 160, 60);
    const auto quarterTowards = [](float From, float To) { return From + (To - From) / 4; };
    return QColor::fromRgbF(quarterTowards(base.redF(), green.redF()), quarterTowards(base.greenF(), green.greenF()),
                            quarterTowards(base.blueF(), green.blueF()));
}

// The row of a type: the list's position.
int RowOf(std::uint32_t HashType)
{
    const auto it = std::ranges::find(kHashTypeList, HashType, &THashListEntry::HashType);
    return static_cast<int>(it - kHashTypeList.begin());
}

} // namespace

QString HashErrorText(int Code)
{
    std::string text;
    HashErrorToStr(Code, text);
    return QStringLiteral("Error: ") + QString::fromLatin1(text);
}

QString HashErrorExplanation(int Code)
{
    std::string text;
    HashErrorToStr(Code, text);
    return ExplainError(QString::fromLatin1(text));
}

std::vector<THashRequest> TAllHashesDialog::Requests()
{
    std::vector<THashRequest> requests;
    for (const THashListEntry& entry : kHashTypeList)
        requests.push_back({.HashType = entry.HashType});
    return requests;
}

TAllHashesDialog::TAllHashesDialog(TAllDigests Digests, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::AllHashesDialog>())
    , m_digests(std::move(Digests))
{
    m_ui->setupUi(this);
    m_ui->SourceName->setText(m_digests.FileName.isEmpty() ? kTextSource : m_digests.FileName);
    FillTable();
    m_ui->DigestTable->addAction(m_ui->CopyRowsItem);
    connect(m_ui->CopyRowsItem, &QAction::triggered, this, &TAllHashesDialog::CopyRowsClick);
    connect(m_ui->CopyAllButton, &QPushButton::clicked, this, &TAllHashesDialog::CopyAllClick);
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->FindBox, &QLineEdit::textChanged, this, &TAllHashesDialog::FindBoxChange);
    PressButtonsOnEnter(this);
    FitToDigests();
    CentreOver(this, parent);
}

TAllHashesDialog::~TAllHashesDialog() = default;

void TAllHashesDialog::FillTable()
{
    QTableWidget* table = m_ui->DigestTable;
    table->setRowCount(static_cast<int>(kHashTypeList.size()));
    QFont digestFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digestFont.setPointSize(font().pointSize());
    for (int row = 0; row < table->rowCount(); ++row) {
        const THashResult& result = m_digests.Results[static_cast<std::size_t>(row)];
        table->setItem(row, kLabelColumn, new QTableWidgetItem(QString::fromLatin1(kHashTypeList[row].Label)));
        auto* digest = new QTableWidgetItem(result.Code == HASH_NOERROR ? QString::fromLatin1(result.Digest)
                                                                        : HashErrorText(result.Code));
        digest->setFont(digestFont);
        if (!result.OtherOrder.empty())
            digest->setToolTip(QStringLiteral("У порядку байтів інших програм: ") +
                               QString::fromLatin1(result.OtherOrder));
        table->setItem(row, kDigestColumn, digest);
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
}

void TAllHashesDialog::FitToDigests()
{
    // Every row and the longest digest show whole where the screen is large enough; elsewhere the
    // table scrolls. The rows' height is the table's least, so a verdict below never takes their room.
    QTableWidget* table = m_ui->DigestTable;
    const QSize screenSize = screen()->availableGeometry().size();
    const int frames = 2 * table->frameWidth();
    const int rowsHeight = table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() + frames;
    table->setMinimumHeight(std::min(rowsHeight, screenSize.height() / 2));
    const QMargins margins = layout()->contentsMargins();
    const int width = table->horizontalHeader()->length() + frames + table->verticalScrollBar()->sizeHint().width() +
                      margins.left() + margins.right();
    resize(std::min(width, screenSize.width()), std::min(layout()->sizeHint().height(), screenSize.height()));
}

void TAllHashesDialog::FindBoxChange()
{
    const QString typed = m_ui->FindBox->text();
    const std::optional<std::string> normal = NormalDigest(typed.toStdString());
    std::vector<TDigestMatch> matches;
    if (normal)
        matches = MatchDigest(*normal, Requests(), m_digests.Results);

    QTableWidget* table = m_ui->DigestTable;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column : {kLabelColumn, kDigestColumn})
            table->item(row, column)->setBackground(QBrush());
    // The window's palette, not the table's: a change of palette reaches the window before its table.
    const QBrush matchBackground = MatchBackground(palette());
    QStringList matched;
    for (const TDigestMatch& match : matches) {
        const int row = RowOf(match.Request.HashType);
        for (int column : {kLabelColumn, kDigestColumn})
            table->item(row, column)->setBackground(matchBackground);
        matched << table->item(row, kLabelColumn)->text() + (match.OtherOrder ? kOtherOrderNote : QString());
    }
    if (!matches.empty())
        table->scrollToItem(table->item(RowOf(matches.front().Request.HashType), kLabelColumn));

    if (typed.trimmed().isEmpty())
        m_ui->FindVerdict->clear();
    else if (!normal)
        m_ui->FindVerdict->setText(
            QStringLiteral("Це не хеш: лише шістнадцяткові цифри, між байтами можна пробіли або двокрапки."));
    else if (matched.isEmpty())
        m_ui->FindVerdict->setText(QStringLiteral("Жоден алгоритм не дає такого хешу."));
    else
        m_ui->FindVerdict->setText(QStringLiteral("Збігається: ") + matched.join(QStringLiteral(", ")));
}

void TAllHashesDialog::changeEvent(QEvent* Event)
{
    QDialog::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange) // a theme switched while the table is open
        FindBoxChange();
}

void TAllHashesDialog::CopyRowsClick()
{
    QModelIndexList rows = m_ui->DigestTable->selectionModel()->selectedRows();
    if (rows.isEmpty() && m_ui->DigestTable->currentIndex().isValid())
        rows << m_ui->DigestTable->currentIndex();
    std::ranges::sort(rows, {}, &QModelIndex::row);
    QStringList digests;
    for (const QModelIndex& index : rows)
        digests << m_ui->DigestTable->item(index.row(), kDigestColumn)->text();
    QGuiApplication::clipboard()->setText(digests.join('\n'));
}

void TAllHashesDialog::CopyAllClick()
{
    // The name as the system has it, which is what a checker opens.
    std::optional<std::string> file;
    if (!m_digests.FileName.isEmpty())
        file = ToFileSystemName(m_digests.FileName);
    std::string lines;
    for (std::size_t row = 0; row < kHashTypeList.size(); ++row) {
        const THashResult& result = m_digests.Results[row];
        if (result.Code == HASH_NOERROR)
            lines.append(BsdTagLine(kHashTypeList[row].Label, file, result.Digest)).append("\n");
    }
    QGuiApplication::clipboard()->setText(QFile::decodeName(QByteArray::fromStdString(lines)));
}
