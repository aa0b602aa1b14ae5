// FirstOpening.cpp: the user's settings file remembers which windows have been opened.
#include "gui/FirstOpening.h"

#include <QSettings>

bool TakeFirstOpening(const QString& Name)
{
    QSettings settings(QStringLiteral("vexilock"), QStringLiteral("vexilock"));
    const QString key = QStringLiteral("FirstOpening/") + Name;
    if (settings.value(key, false).toBool())
        return false;
    settings.setValue(key, true);
    return true;
}
