#pragma once
// A checksum list for chosen files and folders, in one or several of the hashing window's types,
// written by the hash library's list writer (hash/ChecksumListWriter.h) as a long job.
#include "hash/HashSet.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class QCheckBox;

namespace Ui {
class ChecksumListWriterDialog;
}

class TChecksumListWriterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TChecksumListWriterDialog(QWidget* parent = nullptr);
    ~TChecksumListWriterDialog() override;

private:
    void FillTypes();
    [[nodiscard]] std::vector<THashRequest> ChosenTypes() const;
    [[nodiscard]] QStringList Sources() const;
    void AddSources(const QStringList& Names);
    void AddFilesClick();
    void AddFolderClick();
    void RemoveClick();
    void UpdateControls();
    void WriteClick();

    std::unique_ptr<Ui::ChecksumListWriterDialog> m_ui;
    std::vector<QCheckBox*> m_typeBoxes; // one per entry of kHashTypeList, in its order
};

// Opens the dialog over Parent (the hashing window), beside it; it is deleted when closed.
void OpenChecksumListWriter(QWidget* Parent);
