// Fonts.cpp: the installed faces that stand in for the Windows faces the forms name.
#include "gui/Fonts.h"

#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QWidget>

// The forms were laid out for the bitmap "MS Sans Serif", narrower than any face of Arial's metrics
// (Liberation Sans among them): at the forms' 11 pixels their captions would run past their labels.
// Liberation Sans Narrow keeps the height and fits every caption; "Microsoft Sans Serif" is not
// asked for, since it has Arial's widths too.
void InstallFontSubstitutes()
{
    QFont::insertSubstitutions("Times New Roman CYR", QStringList{"Times New Roman", "Liberation Serif"});
    QFont::insertSubstitutions("MS Sans Serif", QStringList{"Liberation Sans Narrow"});
}

void ApplyStoredFontPixelSize(QWidget* Form)
{
    QFont font = Form->font();
    font.setPixelSize(Form->property("fontPixelSize").toInt());
    // Under a style sheet a control keeps the font it was made with instead of following its form
    // (an editable list's edit even takes the desktop's), so each control is given the form's font,
    // and the sheet, applied again, sets its own fonts over that. Drop-down menus keep theirs.
    const QString sheet = Form->styleSheet();
    Form->setStyleSheet(QString());
    Form->setFont(font);
    for (QWidget* control : Form->findChildren<QWidget*>())
        if (!control->isWindow())
            control->setFont(font);
    Form->setStyleSheet(sheet);
}
