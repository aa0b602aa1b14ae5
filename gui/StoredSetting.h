#pragma once
// Component settings stored with a form: dynamic properties of the .ui holding enumeration names
// ("kb0512", "ECB"), read back when the form is created.
#include "common/Exception.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <string>
#include <utility>

template <class Enum>
using TEnumName = std::pair<const char*, Enum>;

// The value Form stores under Property, looked up by name in Names; an unknown name is a broken
// form description and throws.
template <class Enum, std::size_t N>
Enum StoredSetting(const QObject& Form, const char* Property, const TEnumName<Enum> (&Names)[N])
{
    const QString stored = Form.property(Property).toString();
    for (const auto& [name, value] : Names)
        if (stored == QLatin1String(name))
            return value;
    throw Exception(std::string("The form stores an unknown ") + Property + " \"" + stored.toStdString() + "\"");
}
