#pragma once
// The "XoR" window: copies a file into another with every byte XOR a one-byte key.
#include "gui/Dialogs.h"

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class TXoRForm;
}

class TXoRForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TXoRForm(QWidget* parent = nullptr);
    ~TXoRForm() override;

private slots:
    void N4Click();
    void N6Click();
    void N3Click();
    void Button3Click();
    void Button4Click();
    void N7Click();
    void from1Change();
    void N10Click();

private:
    using TRunFileDialog = QString (IDialogs::*)(QWidget*, const TFileDialogOptions&);

    void FormCreate();
    // Runs Dialog; a chosen name fills Edit and is proposed the next time, a cancel is reported.
    void ChooseFile(TFileDialogOptions& Dialog, TRunFileDialog Run, QLineEdit* Edit);

    std::unique_ptr<Ui::TXoRForm> m_ui;
    // The two file dialogs, each keeping its last chosen name. Open1 has no filter and, with no name
    // yet, starts in the current directory.
    TFileDialogOptions Open1;
    TFileDialogOptions Save1;
    bool m_running = false;
};
