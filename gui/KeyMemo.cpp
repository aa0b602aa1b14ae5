// KeyMemo.cpp: a paste into a key memo, less the key file's line break; a copy out of the private
// key's memo as a secret.
#include "gui/KeyMemo.h"

#include "common/WholeFileText.h"
#include "gui/SecretClipboard.h"

#include <QMimeData>
#include <QTextDocumentFragment>

TKeyMemo::TKeyMemo(QWidget* parent) : QPlainTextEdit(parent) {}

// A plain-text memo inserts only the text of what is pasted, so the text alone goes on.
void TKeyMemo::insertFromMimeData(const QMimeData* Source)
{
    if (Source && Source->hasText()) {
        QMimeData text;
        text.setText(QString::fromStdString(DropTrailingLineBreak(Source->text().toStdString())));
        QPlainTextEdit::insertFromMimeData(&text);
    } else {
        QPlainTextEdit::insertFromMimeData(Source);
    }
    emit Pasted();
}

QMimeData* TKeyMemo::createMimeDataFromSelection() const
{
    if (!m_secret)
        return QPlainTextEdit::createMimeDataFromSelection();
    return new TSecretMimeData(textCursor().selection().toPlainText());
}
