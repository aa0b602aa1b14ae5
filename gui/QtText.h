#pragma once
// Widgets hold Unicode; the engines take Windows-1251 bytes. Every window converts through these.
#include "common/Cp1251.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>
#include <QString>
#include <string>
#include <string_view>

// Throws EConvertError for a character with no Windows-1251 byte.
inline std::string ToCp1251(const QString& Text)
{
    return Utf8ToCp1251(Text.toStdString());
}

// The same for a typed key: converted once, into a buffer wiped when it goes; the UTF-8 copy on the
// way is wiped too. The widget's own QString cannot be wiped.
inline TSecretBytes SecretToCp1251(const QString& Text)
{
    QByteArray utf8 = Text.toUtf8();
    const auto wipe = qScopeGuard([&utf8] { SecureWipe(utf8.data(), static_cast<std::size_t>(utf8.size())); });
    return SecretUtf8ToCp1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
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
