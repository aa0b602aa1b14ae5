#pragma once
// The RSA window's key memos: a key in either enables its direction (the radio button and the menu
// item) and DoIt, and a key text of another size than the chosen one, pasted, dropped or loaded,
// offers to switch to that size.
#include "gui/ErrorExplanations.h"
#include "rsa/RSA.h"

#include <functional>

class QAbstractButton;
class QAction;
class QPlainTextEdit;
class QWidget;

class TRsaKeyMemos
{
public:
    // A key memo with the controls of the direction it serves.
    struct TKey
    {
        const QPlainTextEdit* Memo;
        QAbstractButton* Direction; // Encrypt or Decrypt
        QAction* Item;              // N10 or N11
    };
    struct TControls
    {
        TKey Public, Private;
        QAbstractButton* DoIt;
        QAction* N5121; // the key size items, whose texts name the sizes
        QAction* N10241;
        QAction* N20481;
    };

    // ChooseKeyBits switches the window's key size as its menu does; Window owns the messages.
    TRsaKeyMemos(QWidget* Window, const TControls& Controls, TRSA& Rsa, std::function<void(TKeyBits)> ChooseKeyBits);

    // After a change of Memo's text: DoIt goes off only when both key memos are empty.
    void KeyChanged(const QPlainTextEdit* Memo);
    // A key memo that holds the key text of another size than the chosen one: RSA1's length message,
    // then the offer to choose that size, which on Yes loads the key.
    void OfferKeySize(const QPlainTextEdit* Memo);
    [[nodiscard]] bool IsKeyMemo(const QPlainTextEdit* Memo) const;
    // The chosen key size and the sizes the key texts have, for the explanation of RSA1's messages.
    [[nodiscard]] TErrorFacts ErrorFacts() const;

private:
    [[nodiscard]] QAction* KeySizeItem(TKeyBits Value) const;

    QWidget* m_window;
    TControls m_controls;
    TRSA& m_rsa;
    std::function<void(TKeyBits)> m_chooseKeyBits;
};
