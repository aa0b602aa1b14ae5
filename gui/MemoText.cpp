// MemoText.cpp
#include "gui/MemoText.h"

#include "gui/QtText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

std::string MemoBytes(const QPlainTextEdit* Memo)
{
    // The raw text keeps no-break spaces, which the plain-text view would turn into blanks.
    QString text = Memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"))
        .replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return ToCp1251(text);
}

void SetMemoBytes(QPlainTextEdit* Memo, std::string_view Bytes)
{
    Memo->setPlainText(FromCp1251(Bytes));
}

bool IsEmpty(const QPlainTextEdit* Memo)
{
    return Memo->document()->isEmpty();
}
