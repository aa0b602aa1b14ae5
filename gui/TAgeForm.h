#pragma once
// The "Сучасне шифрування (age)" window: encrypts a file in the age format for a passphrase or for
// recipients' keys, and decrypts one with its passphrase or an identity file.
#include "common/SecureWipe.h"
#include "gui/Dialogs.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TAgeForm;
}

namespace Age {
class EAgeError;
struct TEncryption;
} // namespace Age

class TAgeForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TAgeForm(QWidget* parent = nullptr);
    ~TAgeForm() override;

    // Readies the window to decrypt Source into Target; an empty Target is proposed from Source.
    void PrepareDecryption(const QString& Source, const QString& Target);

protected:
    // A passphrase does not wait in a hidden window.
    void hideEvent(QHideEvent* Event) override;

private slots:
    void EncryptClick();
    void DecryptClick();
    void SourceButtonClick();
    void TargetButtonClick();
    void IdentityButtonClick();
    void LoadRecipientsClick();
    void ModeChange();
    void PassphraseChange();
    void from1Change();

private:
    // A file dialog, then the name chosen to Take, or the windows' warning when none was.
    using TRunFileDialog = QString (IDialogs::*)(QWidget*, const TFileDialogOptions&);
    void ChooseFile(TFileDialogOptions& Dialog, TRunFileDialog Run, const std::function<void(const QString&)>& Take);
    // Runs one encryption or decryption with its checks, its job and its messages.
    void RunAgeAction(bool Encrypt);
    // True, after the message, when the action must stop before anything is read.
    [[nodiscard]] bool Refused(const std::string& Input, const std::string& Output);
    // The job with what the fields say; false when it did not run to its end (a refusal has been said).
    [[nodiscard]] bool EncryptFile(const std::string& Input, const std::string& Output);
    [[nodiscard]] bool DecryptFile(const std::string& Input, const std::string& Output);
    // What the fields say to encrypt with; false, after the message, when they say nothing usable.
    [[nodiscard]] bool ReadEncryption(Age::TEncryption& Encryption, TSecretBytes& Passphrase);
    void ShowFailure(const Age::EAgeError& Error);
    // A source chosen or dropped: the target is proposed from it while the target field is empty.
    void TakeSource(const QString& Name);
    // The keys of a recipients file join the list.
    void AddRecipientsFile(const QString& Name);
    [[nodiscard]] TSecretBytes PassphraseBytes() const;

    std::unique_ptr<Ui::TAgeForm> m_ui;
    TFileDialogOptions m_sourceDialog, m_targetDialog, m_identityDialog, m_recipientsDialog;
};

// Shows the age window modally, centred over Owner; with a Source, ready to decrypt it into Target.
void ShowAgeForm(QWidget* Owner, const QString& Source = {}, const QString& Target = {});
