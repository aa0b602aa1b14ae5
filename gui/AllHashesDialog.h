#pragma once
// Every type's digest of one input, read once: a row per type in the hashing window's order, each
// row copyable, all rows copyable as checksum lines, and a box where a pasted digest marks the rows
// it matches, in this library's byte order or in the one other tools print.
#include "hash/HashSet.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

namespace Ui {
class AllHashesDialog;
}

// The library's error as the hashing window and its table show it: "Error: " and the library's text.
[[nodiscard]] QString HashErrorText(int Code);
// The Ukrainian explanation of the library's text for Code, for a message box under HashErrorText.
[[nodiscard]] QString HashErrorExplanation(int Code);

// What was hashed and what came of it.
struct TAllDigests
{
    QString FileName;                 // the file hashed; empty when it was the text
    std::vector<THashResult> Results; // one per entry of kHashTypeList, in its order
};

class TAllHashesDialog : public QDialog
{
    Q_OBJECT
public:
    // What to hash for this dialog: every type of the list, with the passes the window uses.
    [[nodiscard]] static std::vector<THashRequest> Requests();

    explicit TAllHashesDialog(TAllDigests Digests, QWidget* parent = nullptr);
    ~TAllHashesDialog() override;

protected:
    void changeEvent(QEvent* Event) override;

private slots:
    void FindBoxChange();
    void CopyRowsClick();
    void CopyAllClick();

private:
    void FillTable();
    void FitToDigests();

    std::unique_ptr<Ui::AllHashesDialog> m_ui;
    TAllDigests m_digests;
};
