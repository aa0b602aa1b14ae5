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
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

const TWordList& TWordListView::Lines() const
{
    return m_lines;
}

QString TWordListView::ShownText(std::size_t Row) const
{
    const std::string_view line = m_lines.Line(Row);
    const QString shown = FromCp1251(line.substr(0, kShownBytes));
    return line.size() > kShownBytes ? shown + QChar(0x2026) : shown;
}

int TWordListView::VisibleRows() const
{
    return std::max(1, viewport()->height() / fontMetrics().height());
}

// The scroll bar counts in int: lines past that are counted and searched, only not reached by scrolling.
void TWordListView::UpdateScrollRange()
{
    const auto rows = static_cast<int>(std::min<std::size_t>(m_lines.Count(), INT_MAX));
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
    const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
    const std::size_t last = std::min(m_lines.Count(), first + static_cast<std::size_t>(VisibleRows()) + 1);
    for (std::size_t row = first; row < last; ++row) {
        const QRect box(kTextMargin, static_cast<int>(row - first) * rowHeight, width, rowHeight);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(ShownText(row), Qt::ElideRight, width));
    }
}
