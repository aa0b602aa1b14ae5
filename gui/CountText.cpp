// CountText.cpp: the Ukrainian plural rule and the locale's grouping of digits.
#include "gui/CountText.h"

#include <QLocale>

std::string_view NounForCount(std::uint64_t Count, const TNounForms& Noun)
{
    const std::uint64_t lastTwo = Count % 100, last = Count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return Noun.Many;
    if (last == 1)
        return Noun.One;
    if (last >= 2 && last <= 4)
        return Noun.Few;
    return Noun.Many;
}

QString GroupedNumber(std::uint64_t Count)
{
    return QLocale(QLocale::Ukrainian).toString(static_cast<qulonglong>(Count));
}

QString CountWithNoun(std::uint64_t Count, const TNounForms& Noun)
{
    const std::string_view form = NounForCount(Count, Noun);
    return GroupedNumber(Count) + QChar(' ') + QString::fromUtf8(form.data(), static_cast<qsizetype>(form.size()));
}
