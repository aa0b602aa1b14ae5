#pragma once
// What the window tests do to any form: find a control by its name, press a button or menu item,
// read the menus, and put whole files in place and read them back.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <initializer_list>

template <class T = QWidget>
T* Control(QWidget& form, const char* name)
{
    T* control = form.findChild<T*>(name);
    Q_ASSERT_X(control, "Control", name);
    return control;
}

inline QLineEdit* Edit(QWidget& form, const char* name)
{
    return Control<QLineEdit>(form, name);
}

// Clicks a button, or triggers a menu item, by its control name.
inline void Press(QWidget& form, const char* name)
{
    if (auto* item = form.findChild<QAction*>(name))
        item->trigger();
    else
        QTest::mouseClick(Control<QPushButton>(form, name), Qt::LeftButton);
}

// Those of Names whose controls or menu items are enabled, in the order given, joined by blanks.
inline QString EnabledOf(QWidget& form, std::initializer_list<const char*> names)
{
    QStringList on;
    for (const char* name : names) {
        const QObject* control = form.findChild<QObject*>(name);
        Q_ASSERT_X(control, "EnabledOf", name);
        if (control->property("enabled").toBool())
            on << name;
    }
    return on.join(' ');
}

// The main menu MainMenu1 as one line per menu: "Файл: Початковий | Кінцевий | - | Вихід".
inline QStringList MenuLines(QWidget& form)
{
    QStringList menus;
    for (QAction* menu : Control<QMenuBar>(form, "MainMenu1")->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << (item->isSeparator() ? "-" : item->text());
        menus << menu->text() + ": " + items.join(" | ");
    }
    return menus;
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
