#pragma once
// The "Rijndael" window: encrypts or decrypts one file into another with Rijndael1, at the key
// size chosen in its combo box.
#include "ciphers/Rijndael.h"
#include "gui/FileJobForm.h"

#include <memory>

namespace Ui {
class TRijdaelForm;
}

class TRijdaelForm final : public TFileJobForm
{
    Q_OBJECT
public:
    explicit TRijdaelForm(QWidget* parent = nullptr);
    ~TRijdaelForm() override;

private slots:
    void OpenSslItemClick();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void keysizeChange();

private:
    void ProcessFile(const TFileJob& Job, const TProgressCallback& OnProgress) override;

    std::unique_ptr<Ui::TRijdaelForm> m_ui;
    Rijndael::TRijndael Rijndael1;
};
