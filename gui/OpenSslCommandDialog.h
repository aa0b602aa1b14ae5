#pragma once
// The openssl command that decrypts a block cipher window's file, with a copy button and a warning
// that the key stands in it in clear; or, for a key openssl cannot take, why there is no command.
#include "ciphers/OpenSslCommand.h"

#include <QDialog>
#include <memory>

namespace Ui {
class OpenSslCommandDialog;
}

class TOpenSslCommandDialog : public QDialog
{
    Q_OBJECT
public:
    TOpenSslCommandDialog(const Ciphers::TOpenSslCommand& Command, QWidget* parent = nullptr);
    ~TOpenSslCommandDialog() override;

private slots:
    void CopyButtonClick();

private:
    std::unique_ptr<Ui::OpenSslCommandDialog> m_ui;
};
