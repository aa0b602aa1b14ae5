#pragma once
// The dictionary check: whether the password is a whole line of a word-list file, and an estimate of
// its strength that follows the typing and counts the words of the list as the user's own.
#include "common/SecureWipe.h"

#include <QDialog>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TLeakedList;
struct TLeakedAnswer;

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
    void PassChange();
    void ShowStrength();

private:
    // A name chosen in the dialog, or dropped on the path, becomes the word list's.
    void TakeWordList(const QString& FileName);
    // A file dropped anywhere else in the window is the list to search: as if chosen, then "Почати перебір".
    void SearchDroppedList(const QString& FileName);
    // The verdict on a leaked-password list (how often the password was seen, when it was), then its
    // line count.
    void ShowLeakedVerdict(const std::shared_ptr<const TLeakedList>& List, std::string_view Password,
                           const TLeakedAnswer& Answer);
    struct TListWords
    {
        std::vector<TSecretBytes> Words;
        bool Listed = false; // the list holds the whole password
    };
    // The pieces of Password that the shown list holds: its lines, or the whole password when the last
    // search of a leaked-password list found it. None when the reading of a big list was cancelled.
    [[nodiscard]] std::optional<TListWords> ListWords(std::string_view Password);

    std::unique_ptr<Ui::TPassTestForm> m_ui;
    TSecretBytes m_foundInLeaks; // empty unless the shown leaked-password list holds it
    QTimer m_strengthDelay;      // over a big list, the estimate waits for a pause in the typing
};
