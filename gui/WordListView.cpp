// WordListView.cpp: one scroll-bar step per line; each paint draws the rows in sight.
#include "gui/WordListView.h"

#include "gui/QtText.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {

// Far more bytes than the box shows across; a longer line is cut before it is converted or laid out.
constexpr std::size_t kShownBytes = 512;
constexpr int kTextMargin = 2;

} // namespace

TWordListView::TWordListView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollRange();
}

void TWordListView::SetLines(TWordList List)
{
    m_lines = std::move(List);
    m_leaked.reset();
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TWordListView::SetLeakedList(std::shared_ptr<const TLeakedList> List)
{
    m_lines = TWordList();
    m_leaked = std::move(List);
    std::size_t firstLine = 0;
    m_leaked->ForLinesFrom(0, 1, [&](std::string_view Line) { firstLine = Line.size() + 1; });
    // Rows are placed by their share of the bytes, so a list of more rows than the scroll bar counts
    // is still reached to its end.
    m_leakedRows = std::min<std::uint64_t>(firstLine ? (m_leaked->Size() + firstLine - 1) / firstLine : 0, INT_MAX);
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

std::uint64_t TWordListView::RowOffset(std::size_t Row) const
{
    return static_cast<std::uint64_t>(static_cast<long double>(Row) / RowCount() * m_leaked->Size());
}

// The last row read from at or before Offset: a row shows the first line starting at or after its
// offset, so that row shows the line, or the one before when that one starts past the row's offset.
void TWordListView::ShowLineAt(std::uint64_t Offset)
{
    if (!m_leaked || RowCount() == 0)
        return;
    auto row = static_cast<std::size_t>(static_cast<long double>(Offset) / m_leaked->Size() * RowCount());
    row = std::min(row, RowCount() - 1);
    while (row > 0 && RowOffset(row) > Offset)
        --row;
    while (row + 1 < RowCount() && RowOffset(row + 1) <= Offset)
        ++row;
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(row, INT_MAX)));
}

const TWordList& TWordListView::Lines() const
{
    return m_lines;
}

void TWordListView::ForRows(std::size_t Row, std::size_t Count, const std::function<void(const QString&)>& OnRow) const
{
    const auto shown = [&](std::string_view Line) {
        const QString text = FromCp1251(Line.substr(0, kShownBytes));
        OnRow(Line.size() > kShownBytes ? text + QChar(0x2026) : text);
    };
    if (m_leaked) {
        m_leaked->ForLinesFrom(RowOffset(Row), Count, shown);
        return;
    }
    for (std::size_t row = Row; row < std::min(m_lines.Count(), Row + Count); ++row)
        shown(m_lines.Line(row));
}

QString TWordListView::ShownText(std::size_t Row) const
{
    QString text;
    ForRows(Row, 1, [&](const QString& Shown) { text = Shown; });
    return text;
}

QStringList TWordListView::RowsInSight() const
{
    QStringList rows;
    ForRows(static_cast<std::size_t>(verticalScrollBar()->value()), static_cast<std::size_t>(VisibleRows()) + 1,
            [&](const QString& Shown) { rows << Shown; });
    return rows;
}

std::size_t TWordListView::RowCount() const
{
    return m_leaked ? static_cast<std::size_t>(m_leakedRows) : m_lines.Count();
}

int TWordListView::VisibleRows() const
{
    return std::max(1, viewport()->height() / fontMetrics().height());
}

// The scroll bar counts in int: lines past that are counted and searched, only not reached by scrolling.
void TWordListView::UpdateScrollRange()
{
    const auto rows = static_cast<int>(std::min<std::size_t>(RowCount(), INT_MAX));
    verticalScrollBar()->setRange(0, std::max(0, rows - VisibleRows()));
    verticalScrollBar()->setPageStep(VisibleRows());
    verticalScrollBar()->setSingleStep(1);
}

void TWordListView::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScrollRange();
}

void TWordListView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int rowHeight = fontMetrics().height();
    const int width = viewport()->width() - 2 * kTextMargin;
    int top = 0;
    for (const QString& row : RowsInSight()) {
        const QRect box(kTextMargin, top, width, rowHeight);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(row, Qt::ElideRight, width));
        top += rowHeight;
    }
    // The box's frame shows no focus, and nothing else in it changes when it takes the focus: it is
    // outlined in the highlight colour, as the style outlines a focused edit.
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}
