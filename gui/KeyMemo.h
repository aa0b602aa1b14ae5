#pragma once
// The RSA window's key memos. A key copied out of a key file or a terminal brings the file's line
// break along: a paste drops one trailing line break, as key files are read, and says that a text
// was pasted, so the window can look at the key it now holds. The private key's memo gives what is
// copied, cut, dragged or selected out of it as a secret (SecretClipboard.h).
#include <QPlainTextEdit>

class TKeyMemo final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TKeyMemo(QWidget* parent = nullptr);

    void MarkSecret() { m_secret = true; }

signals:
    // After a paste or a dropped text, once the memo holds it.
    void Pasted();

protected:
    void insertFromMimeData(const QMimeData* Source) override;
    // Every way text leaves the memo (the copy and cut actions and keys, a drag, the X11 selection)
    // goes through here.
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool m_secret = false;
};
