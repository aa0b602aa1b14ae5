#pragma once
// The RSA window's key memos. A key copied out of a key file or a terminal brings the file's line
// break along: a paste drops one trailing line break, as key files are read, and says that a text
// was pasted, so the window can look at the key it now holds.
#include <QPlainTextEdit>

class TKeyMemo final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TKeyMemo(QWidget* parent = nullptr);

signals:
    // After a paste or a dropped text, once the memo holds it.
    void Pasted();

protected:
    void insertFromMimeData(const QMimeData* Source) override;
};
