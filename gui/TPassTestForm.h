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
    // A name chosen in the dialog, or dropped on the path, becomes the word list's.
    void TakeWordList(const QString& FileName);
    // A file dropped anywhere else in the window is the list to search: as if chosen, then "Почати перебір".
    void SearchDroppedList(const QString& FileName);

    std::unique_ptr<Ui::TPassTestForm> m_ui;
    bool m_running = false;
};
