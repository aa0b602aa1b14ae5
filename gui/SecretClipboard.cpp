// SecretClipboard.cpp: the hint on every secret, and one timer that clears the clipboard's secret.
#include "gui/SecretClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace {

std::chrono::milliseconds g_lifetime = std::chrono::seconds(30);

// Watches the clipboard: a secret of ours arriving starts the clock, anything else stops it.
class TSecretClearer final : public QObject
{
public:
    explicit TSecretClearer(QClipboard* Clipboard) : QObject(Clipboard), m_clipboard(Clipboard)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &TSecretClearer::ClearHeldSecret);
        connect(Clipboard, &QClipboard::changed, this, &TSecretClearer::Changed);
        // A clipboard manager asked to keep the clipboard at exit would keep the secret too.
        connect(qApp, &QCoreApplication::aboutToQuit, this, &TSecretClearer::ClearHeldSecret);
    }

private:
    void Changed(QClipboard::Mode Mode)
    {
        if (Mode != QClipboard::Clipboard)
            return;
        m_held = qobject_cast<const TSecretMimeData*>(m_clipboard->mimeData(QClipboard::Clipboard));
        if (m_held)
            m_timer.start(g_lifetime);
        else
            m_timer.stop();
    }

    void ClearHeldSecret()
    {
        // The object itself, not its text: a copy of the same text made since is the user's to keep.
        if (m_held && m_clipboard->mimeData(QClipboard::Clipboard) == m_held)
            m_clipboard->clear(QClipboard::Clipboard);
    }

    QClipboard* m_clipboard;
    QTimer m_timer;
    QPointer<const TSecretMimeData> m_held; // null once the clipboard has let it go
};

// One clearer for the application's clipboard, made before the first secret reaches it; it goes
// with the clipboard.
void WatchClipboard()
{
    static QPointer<TSecretClearer> clearer;
    if (!clearer)
        clearer = new TSecretClearer(QGuiApplication::clipboard());
}

} // namespace

TSecretMimeData::TSecretMimeData(const QString& Text)
{
    WatchClipboard();
    setText(Text);
    setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
}

void CopySecret(const QString& Text)
{
    QGuiApplication::clipboard()->setMimeData(new TSecretMimeData(Text), QClipboard::Clipboard);
}

void SetSecretLifetime(std::chrono::milliseconds Lifetime)
{
    g_lifetime = Lifetime;
}
