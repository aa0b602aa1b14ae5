// TSpinEdit.cpp
#include "gui/TSpinEdit.h"

QValidator::State TSpinEdit::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString& Text) const
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : minimum(); // QSpinBox clamps the result to the range
}
