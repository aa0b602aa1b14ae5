#pragma once
// Memos (QPlainTextEdit) hold Unicode paragraphs; files and engines take Windows-1251 bytes with
// CR LF line breaks. These convert between the two, through QtText.h.
#include <string>
#include <string_view>

class QPlainTextEdit;

// The memo's text with CR LF between its lines and none added at the end. Throws EConvertError for
// a character with no Windows-1251 byte.
std::string MemoBytes(const QPlainTextEdit* Memo);

// Replaces the memo's text; CR LF, a lone CR and a lone LF each become one line break.
void SetMemoBytes(QPlainTextEdit* Memo, std::string_view Bytes);

bool IsEmpty(const QPlainTextEdit* Memo);
