#pragma once
// The dictionary check: whether the password is a whole line of a word-list file.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TLeakedList;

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
    // The verdict on a leaked-password list (how often the password was seen, when it was), then its
    // line count.
    void ShowLeakedVerdict(const std::shared_ptr<const TLeakedList>& List, std::optional<std::uint64_t> Seen);

    std::unique_ptr<Ui::TPassTestForm> m_ui;
    bool m_running = false;
};
