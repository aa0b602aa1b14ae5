#pragma once
// The dictionary window's read-only text box: a scrolling view over a loaded word list, or over a
// leaked-password list left in its file. It paints only the rows in sight, each converted from
// Windows-1251 as it is painted, so a list of millions of lines costs no more than its bytes and its
// index (a leaked-password list: nothing but the rows read for the paint): no per-row layout and no Qt
// string per line.
#include "passwords/LeakedList.h"
#include "passwords/WordList.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TWordListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TWordListView(QWidget* parent = nullptr);

    // Replaces the whole content by List and scrolls to its first line.
    void SetLines(TWordList List);
    // Replaces the whole content by the lines of List, read from its file as they come in sight, and
    // scrolls to its first line. Its rows are placed by byte offset: the scroll bar's step is the
    // length of its first line, the lines' count being unknown until it is counted.
    void SetLeakedList(std::shared_ptr<const TLeakedList> List);
    // Scrolls a leaked-password list to the line that starts at byte Offset: it becomes the first row in
    // sight, or the second (rows are spaced evenly by bytes, lines are not), as far as the scroll bar reaches.
    void ShowLineAt(std::uint64_t Offset);
    // The lines held, which the dictionary search reads; none for a leaked-password list.
    [[nodiscard]] const TWordList& Lines() const;
    // Line Row as shown: converted to Unicode, cut short with "…" when it is far wider than the box.
    // For a leaked-password list, Row is a row as the scroll bar places it.
    [[nodiscard]] QString ShownText(std::size_t Row) const;
    // The rows as painted: from the first in sight, one more than fit whole.
    [[nodiscard]] QStringList RowsInSight() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    [[nodiscard]] int VisibleRows() const;
    [[nodiscard]] std::size_t RowCount() const;
    // Where a leaked-password list's Row is read from: its share of the rows is its share of the bytes.
    [[nodiscard]] std::uint64_t RowOffset(std::size_t Row) const;
    void UpdateScrollRange();
    // Calls OnRow with up to Count rows from Row on, as shown.
    void ForRows(std::size_t Row, std::size_t Count, const std::function<void(const QString&)>& OnRow) const;

    TWordList m_lines;
    std::shared_ptr<const TLeakedList> m_leaked;
    std::uint64_t m_leakedRows = 0; // the file's size over its first line's, at most INT_MAX
};
