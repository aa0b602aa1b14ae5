#pragma once
// The dictionary window's read-only text box: a list view over a loaded word list. Lines are shown as
// Windows-1251 text one row each, converted only when a row is painted, so a list of millions of lines
// costs no more than its bytes and its index.
#include "WordList.h"

#include <QListView>

class TWordListModel;

class TWordListView : public QListView
{
    Q_OBJECT
public:
    explicit TWordListView(QWidget* parent = nullptr);
    ~TWordListView() override;

    // Replaces the whole content by List.
    void SetLines(TWordList List);
    // The lines shown, which the dictionary search reads.
    [[nodiscard]] const TWordList& Lines() const;

private:
    TWordListModel* m_model;
};
