#pragma once
// The "XoR" window: copies a file into another with every byte XOR a one-byte key.
#include "gui/FileJobForm.h"

#include <memory>

namespace Ui {
class TXoRForm;
}

class TXoRForm final : public TFileJobForm
{
    Q_OBJECT
public:
    explicit TXoRForm(QWidget* parent = nullptr);
    ~TXoRForm() override;

private slots:
    void Button3Click();
    void Button4Click();

private:
    void ProcessFile(const TFileJob& Job, const TProgressCallback& OnProgress) override;

    std::unique_ptr<Ui::TXoRForm> m_ui;
};
