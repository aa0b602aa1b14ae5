#pragma once
// Passwords and private keys on the clipboard. They carry KDE's hint for clipboard managers
// (x-kde-passwordManagerHint: secret), which keeps them out of the managers' histories, and they
// are cleared after a while if the clipboard still holds them: never what was copied since, here or
// in another program. Digests and public keys go as plain text and stay.
#include <QMimeData>
#include <QString>
#include <chrono>

// A secret that this process put on the clipboard. Only clipboard data of this type, while the
// clipboard still gives this very object (it does only while this process owns the clipboard), is
// ever cleared.
class TSecretMimeData final : public QMimeData
{
    Q_OBJECT
public:
    explicit TSecretMimeData(const QString& Text);
};

void CopySecret(const QString& Text);

// How long a secret stays: 30 seconds. Tests shorten it.
void SetSecretLifetime(std::chrono::milliseconds Lifetime);
