#pragma once
// The "BlowFish" window: encrypts or decrypts one file into another with Blowfish1.
#include "ciphers/Blowfish.h"
#include "gui/FileJobForm.h"

#include <memory>

namespace Ui {
class TBlowFishForm;
}

class TBlowFishForm final : public TFileJobForm
{
    Q_OBJECT
public:
    explicit TBlowFishForm(QWidget* parent = nullptr);
    ~TBlowFishForm() override;

private slots:
    void OpenSslItemClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    void ProcessFile(const TFileJob& Job, const TProgressCallback& OnProgress) override;

    std::unique_ptr<Ui::TBlowFishForm> m_ui;
    Blowfish::TBlowfish Blowfish1;
};
