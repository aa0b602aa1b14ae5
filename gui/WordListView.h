#pragma once
// The dictionary window's read-only text box: a scrolling view over a loaded word list. It paints only
// the rows in sight, each converted from Windows-1251 as it is painted, so a list of millions of lines
// costs no more than its bytes and its index: no per-row layout and no Qt string per line.
#include "passwords/WordList.h"

#include <QAbstractScrollArea>
#include <QString>

class TWordListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TWordListView(QWidget* parent = nullptr);

    // Replaces the whole content by List and scrolls to its first line.
    void SetLines(TWordList List);
    // The lines held, which the dictionary search reads.
    [[nodiscard]] const TWordList& Lines() const;
    // Line Row as shown: converted to Unicode, cut short with "…" when it is far wider than the box.
    [[nodiscard]] QString ShownText(std::size_t Row) const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    [[nodiscard]] int VisibleRows() const;
    void UpdateScrollRange();

    TWordList m_lines;
};
