#pragma once
// The RSA window: generates a key pair, encrypts texts with the public key and decrypts them with
// the private key, and loads and saves texts and keys as files. RSA1 does all the cryptography.
#include "common/WholeFileText.h"
#include "gui/ErrorExplanations.h"
#include "gui/LongJob.h"
#include "rsa/RSA.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPlainTextEdit;
class TRsaKeyMemos;

namespace Ui {
class TRSAForm;
}

class TRSAForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRSAForm(QWidget* parent = nullptr);
    ~TRSAForm() override;

    // What the default handler tells beside RSA1's messages: the chosen key size and the memos' key sizes.
    [[nodiscard]] TErrorFacts ErrorFacts() const;

private slots:
    void Button1Click();
    void DoItClick();
    void N10Click();
    void N11Click();
    void N12Click();
    void N5121Click();
    void N10241Click();
    void N20481Click();
    void N16Click();
    void N17Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void PublicKey2Click();
    void PrivateKey2Click();
    void N3Click();
    void N2Click();
    void PublicKey1Click();
    void PrivateKey1Click();
    void ExportPemClick();
    void ImportPemClick();

private:
    void ApplyStoredSettings();
    void ConnectHandlers();
    void FormCreate();
    // The fingerprint label follows the public key memo.
    void ShowFingerprint();

    // The key memos' rules live in m_keyMemos; these connect them to the memos' signals.
    void KeyMemoChange(const QPlainTextEdit* Memo);
    void OfferKeySize(const QPlainTextEdit* Memo);
    void EncryptFrom1();
    void DecryptTo1();
    TJobEnd RunRsaJob(const QString& What, TJobUnit Unit, const std::function<void()>& Work);
    void ChooseKeyBits(TKeyBits Value);
    void AcceptFileDrops();
    void LoadMemo(QPlainTextEdit* Memo);
    // What a load item does once its dialog has named the file.
    void LoadMemoFile(QPlainTextEdit* Memo, const QString& FileName);
    // Access applies to a file that the save creates.
    void SaveMemo(const QPlainTextEdit* Memo, const QString& CancelledMessage,
                  TNewFileAccess Access = TNewFileAccess::Everyone);

    std::unique_ptr<Ui::TRSAForm> m_ui;
    std::unique_ptr<TRsaKeyMemos> m_keyMemos;
    TRSA RSA1;
    TBigNumber Seed1{};
    TBigNumber Seed2{};
};
