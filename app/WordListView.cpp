// WordListView.cpp: a list model that reads rows straight from the word list.
#include "WordListView.h"

#include "QtText.h"

#include <QAbstractListModel>
#include <algorithm>
#include <climits>

namespace {

// Enough bytes to fill the box's width; a longer line is shown cut, never laid out whole.
constexpr std::size_t kShownBytes = 512;

} // namespace

class TWordListModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void SetLines(TWordList List)
    {
        beginResetModel();
        m_lines = std::move(List);
        endResetModel();
    }
    const TWordList& Lines() const { return m_lines; }

    // A view counts rows in int; lines past that are searched and counted, only not shown.
    int rowCount(const QModelIndex& Parent) const override
    {
        return Parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(m_lines.Count(), INT_MAX));
    }

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (Role != Qt::DisplayRole || !Index.isValid())
            return {};
        const std::string_view line = m_lines.Line(static_cast<std::size_t>(Index.row()));
        const QString shown = FromCp1251(line.substr(0, kShownBytes));
        return line.size() > kShownBytes ? shown + QChar(0x2026) : shown;
    }

private:
    TWordList m_lines;
};

TWordListView::TWordListView(QWidget* parent) : QListView(parent), m_model(new TWordListModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched); // a long list is laid out a batch at a time, between events
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
}

TWordListView::~TWordListView() = default;

void TWordListView::SetLines(TWordList List)
{
    m_model->SetLines(std::move(List));
}

const TWordList& TWordListView::Lines() const
{
    return m_model->Lines();
}
