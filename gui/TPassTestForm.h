#pragma once
// The dictionary check: whether the password is a whole line of a word-list file.
#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class TPassTestForm;
}

class TPassTestForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPassTestForm(QWidget* parent = nullptr);
    ~TPassTestForm() override;

protected:
    void showEvent(QShowEvent* Event) override;

private slots:
    void FormShow();
    void Button2Click();
    void Button1Click();

private:
    std::unique_ptr<Ui::TPassTestForm> m_ui;
    bool m_running = false;
};
