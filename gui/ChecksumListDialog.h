#pragma once
// A checksum list checked in a window: a row per file the list names, filled as each file is done,
// progress over the bytes of the whole list, and the tally below. hash/ChecksumListCheck does the
// checking, by the rules of the command line's hash --check; names are found relative to the list's
// folder, as a check run there finds them.
#include "hash/ChecksumListCheck.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Ui {
class ChecksumListDialog;
}

class TChecksumListDialog : public QDialog
{
    Q_OBJECT
public:
    // Asks Owner's user for a list, then checks it as Open does.
    static void ChooseAndCheck(QWidget* Owner);
    // Opens the dialog over Owner and checks ListName; returns when the check has ended. Owner takes
    // no other job meanwhile.
    static void Open(QWidget* Owner, const QString& ListName);
    // For a file dropped on Owner: checks it as a list when its name and first lines say it is one,
    // or, when they leave it open, when the user says so. False when the file is to be hashed instead.
    static bool CheckDroppedList(QWidget* Owner, const QString& FileName);

    explicit TChecksumListDialog(const QString& ListName, QWidget* parent = nullptr);
    ~TChecksumListDialog() override;

    // Checks the list on a job's thread while this window waits.
    void Check();

private:
    // How many of the list's lines came to what.
    struct TTally
    {
        std::uint64_t Matched = 0, Mismatched = 0, Missing = 0, Unreadable = 0, BadLines = 0;
    };

    // Moves what the job has done into the table.
    void ShowDoneItems();
    void AddRow(const TChecksumListItem& Item);
    // Failure: why the list could not be read to its end; empty when it was.
    void ShowSummary(bool Cancelled, const QString& Failure);

    std::unique_ptr<Ui::ChecksumListDialog> m_ui;
    QString m_listName;
    std::mutex m_doneLock;
    std::vector<TChecksumListItem> m_done; // the job's items the table does not show yet
    TTally m_tally;
};
