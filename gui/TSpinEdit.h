#pragma once
// A spin edit whose text may hold anything, as the main window's length field allows: text that
// is not a whole number counts as the minimum, and a number out of range goes to the nearest bound
// when the text is interpreted (on losing the focus, or when a handler reads it).
#include <QSpinBox>

class TSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& Text, int& Position) const override;
    int valueFromText(const QString& Text) const override;
};
