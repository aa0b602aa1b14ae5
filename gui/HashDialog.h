#pragma once
// The hashing window: the digest of the typed text, or of a chosen file, with one of the 21 types.
// The hash library does the hashing; this wires the controls to it. RunHashDialog (RunHashDialog.h) opens it.
#include "hash/HashSet.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Ui {
class HashDialog;
}

class THashDialog : public QDialog
{
    Q_OBJECT
public:
    explicit THashDialog(QWidget* parent = nullptr);
    ~THashDialog() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private slots:
    void UpdateTextHash();
    void FileButton105Click();
    void ResultBoxMenu(const QPoint& Position);
    void AllDigestsClick();
    void CompareClipboardClick();
    void CheckListClick();

private:
    // The digest the result box shows, with what it is of.
    struct TShownDigest
    {
        std::uint32_t HashType = 0;
        THashResult Result;
        QString FileName; // empty for the text's digest
    };

    void FillTypeList();
    // Absent when nothing is selected; 0 past the table, which the library refuses as unknown.
    std::optional<std::uint32_t> SelectedType() const;
    // What the file button does once its dialog has named the file; a dropped file comes here too.
    void HashChosenFile(const QString& FileName);
    // A dropped file: checked as a checksum list when it is one, else hashed.
    void FileDropped(const QString& FileName);
    void UpdateFileHash(const QString& FileName);
    // Reads the file once for every request on a job's thread while this window waits, with What
    // over the progress; the library's code, or nothing when the user cancelled.
    std::optional<int> HashFileJob(const QString& FileName, std::span<const THashRequest> Requests, const QString& What,
                                   std::vector<THashResult>& Results);
    void ShowResult(std::uint32_t HashType, const THashResult& Result, const QString& FileName);
    // Text in the result box: an error of the text, or of FileName when it is not empty.
    void ShowError(const QString& Text, const QString& FileName);
    void NameShownFile(const QString& FileName);

    std::unique_ptr<Ui::HashDialog> m_ui;
    QString m_caption; // the form's own; a file's name follows it while the result box speaks of that file
    std::optional<TShownDigest> m_shown; // absent while the result box shows an error
};
