// Fonts.cpp: Liberation fonts are metric-compatible with the Windows faces the forms name.
#include "gui/Fonts.h"

#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QWidget>

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions("Times New Roman CYR", QStringList{"Times New Roman", "Liberation Serif"});
    QFont::insertSubstitutions("MS Sans Serif", QStringList{"Microsoft Sans Serif", "Liberation Sans"});
}

void ApplyStoredFontPixelSize(QWidget* Form)
{
    QFont font = Form->font();
    font.setPixelSize(Form->property("fontPixelSize").toInt());
    Form->setFont(font);
}
