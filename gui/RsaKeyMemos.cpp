// RsaKeyMemos.cpp: what the RSA window's key memos switch, and the offer of a key's own size.
#include "gui/RsaKeyMemos.h"

#include "gui/DefaultHandler.h"
#include "gui/MemoText.h"
#include "rsa/KeyText.h"

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <utility>

TRsaKeyMemos::TRsaKeyMemos(QWidget* Window, const TControls& Controls, TRSA& Rsa,
                           std::function<void(TKeyBits)> ChooseKeyBits)
    : m_window(Window)
    , m_controls(Controls)
    , m_rsa(Rsa)
    , m_chooseKeyBits(std::move(ChooseKeyBits))
{
}

bool TRsaKeyMemos::IsKeyMemo(const QPlainTextEdit* Memo) const
{
    return Memo == m_controls.Public.Memo || Memo == m_controls.Private.Memo;
}

// A key memo with text enables its direction.
void TRsaKeyMemos::KeyChanged(const QPlainTextEdit* Memo)
{
    const bool isPublic = Memo == m_controls.Public.Memo;
    const TKey& key = isPublic ? m_controls.Public : m_controls.Private;
    const TKey& other = isPublic ? m_controls.Private : m_controls.Public;
    const bool hasKey = !IsEmpty(key.Memo);
    key.Direction->setEnabled(hasKey);
    key.Item->setEnabled(hasKey);
    if (hasKey)
        m_controls.DoIt->setEnabled(true);
    else if (IsEmpty(other.Memo))
        m_controls.DoIt->setEnabled(false);
}

namespace {

int Bits(TKeyBits Value)
{
    return 512 << Value;
}

// Key texts are ASCII. A character past Latin-1 becomes '?', and neither that nor a Latin-1 letter
// is in the Base64 variant, so such a text has no size.
std::optional<TKeyBits> MemoKeyBits(const QPlainTextEdit* Memo)
{
    return KeyTextBits(Memo->toPlainText().toLatin1().toStdString());
}

} // namespace

TErrorFacts TRsaKeyMemos::ErrorFacts() const
{
    const auto bits = [](std::optional<TKeyBits> Value) { return Value ? std::optional(Bits(*Value)) : std::nullopt; };
    return {.KeyLength = {},
            .ChosenKeyBits = Bits(m_rsa.KeyBits()),
            .PublicKeyBits = bits(MemoKeyBits(m_controls.Public.Memo)),
            .PrivateKeyBits = bits(MemoKeyBits(m_controls.Private.Memo))};
}

QAction* TRsaKeyMemos::KeySizeItem(TKeyBits Value) const
{
    switch (Value) {
    case kb0512: return m_controls.N5121;
    case kb1024: return m_controls.N10241;
    case kb2048: return m_controls.N20481;
    }
    return m_controls.N5121;
}

// Only a text that RSA1 would refuse for its length, and take at another size, is offered that size;
// any other is left for RSA1 to judge when it is used.
void TRsaKeyMemos::OfferKeySize(const QPlainTextEdit* Memo)
{
    const std::optional<TKeyBits> size = MemoKeyBits(Memo);
    if (!size || *size == m_rsa.KeyBits())
        return;
    const bool isPublic = Memo == m_controls.Public.Memo;
    ShowComponentError(m_window, QString::fromLatin1(isPublic ? kPublicKeyIncorrectLength : kPrivateKeyIncorrectLength),
                       ErrorFacts());
    const QString question = QStringLiteral("Цей ключ має довжину ключа %1, а в меню «Розмір ключа» вибрано %2. "
                                            "Перемкнути розмір ключа на %1?")
                                 .arg(KeySizeItem(*size)->text(), KeySizeItem(m_rsa.KeyBits())->text());
    if (!Dialogs::Current().Confirm(m_window, question))
        return;
    m_chooseKeyBits(*size);
    const std::string key = Memo->toPlainText().toLatin1().toStdString();
    if (isPublic)
        m_rsa.SetPublicKey(key);
    else
        m_rsa.SetPrivateKey(key);
}
