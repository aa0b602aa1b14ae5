// OpenSslCommandDialog.cpp: the command, its copy, and the refusal's explanation.
#include "gui/OpenSslCommandDialog.h"

#include "gui/ErrorExplanations.h"
#include "gui/SecretClipboard.h"
#include "gui/WindowPlacement.h"
#include "ui_OpenSslCommandDialog.h"

#include <QFile>
#include <QFontDatabase>

TOpenSslCommandDialog::TOpenSslCommandDialog(const Ciphers::TOpenSslCommand& Command, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::OpenSslCommandDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->CopyButton, &QPushButton::clicked, this, &TOpenSslCommandDialog::CopyButtonClick);
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    if (Command.Refusal) {
        const QString refusal = QString::fromLatin1(Command.Refusal);
        m_ui->Intro->setText(QStringLiteral("OpenSSL не відкриє цей файл з таким ключем.\n") + ExplainError(refusal));
        m_ui->Command->setPlainText(refusal);
        m_ui->CopyButton->hide();
        m_ui->KeyWarning->hide();
    } else {
        m_ui->Intro->setText(QStringLiteral("Файл, зашифрований у цьому вікні, розшифровує OpenSSL. Виконайте в "
                                            "терміналі таку команду:"));
        m_ui->Command->setPlainText(QFile::decodeName(QByteArray::fromStdString(Command.Line)));
    }
    m_ui->Command->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (parent)
        CentreOver(this, parent);
}

TOpenSslCommandDialog::~TOpenSslCommandDialog() = default;

// The command holds the key, so it goes as a secret: kept out of clipboard histories, cleared later.
void TOpenSslCommandDialog::CopyButtonClick()
{
    CopySecret(m_ui->Command->toPlainText());
}
