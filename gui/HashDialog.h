#pragma once
// The hashing window: the digest of the typed text, or of a chosen file, with one of the 21 types.
// The hash library does the hashing; this wires the controls to it. RunHashDialog (RunHashDialog.h) opens it.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>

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

private:
    void FillTypeList();
    // Absent when nothing is selected; 0 past the table, which the library refuses as unknown.
    std::optional<std::uint32_t> SelectedType() const;
    // What the file button does once its dialog has named the file; a dropped file comes here too.
    void HashChosenFile(const QString& FileName);
    void UpdateFileHash(const QString& FileName);
    void ShowResult(int Code, const std::string& Digest);

    std::unique_ptr<Ui::HashDialog> m_ui;
    bool m_hashingFile = false;
};
