#pragma once
// Widgets hold Unicode; the engines take Windows-1251 bytes. Every window converts through these.
#include "common/Cp1251.h"

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

// Throws EConvertError for a character with no Windows-1251 byte.
inline std::string ToCp1251(const QString& Text)
{
    return Utf8ToCp1251(Text.toStdString());
}

inline QString FromCp1251(std::string_view Bytes)
{
    return QString::fromStdString(Cp1251ToUtf8(Bytes));
}

// File names are not converted to Windows-1251: they stay the platform's own (UTF-8) paths.
inline std::string ToFileSystemName(const QString& Name)
{
    return QFile::encodeName(Name).toStdString();
}

// One of the shared texts of common/Texts.h (UTF-8) as a widget shows it.
inline QString UiText(std::string_view Utf8)
{
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}
