#pragma once
// What the window tests do to any form: find a control by its name, press a button or menu item,
// type any text, read the menus, drop files on a control, and put whole files in place and read them back.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <initializer_list>
#include <source_location>

// Records a failure of the running test at the caller's line. The test goes on, so a caller that
// needs a value gets a stand-in rather than a null pointer that would end the whole binary.
inline void FailAt(const QString& Message, const std::source_location& Where)
{
    QTest::qFail(qPrintable(Message), Where.file_name(), static_cast<int>(Where.line()));
}

// The control of type T named name; a missing one fails the test with its name.
template <class T = QWidget>
T* Control(QObject& form, const char* name, const std::source_location& where = std::source_location::current())
{
    if (T* control = form.findChild<T*>(name))
        return control;
    FailAt(QStringLiteral("%1 has no %2 named \"%3\"")
               .arg(form.objectName(), QLatin1String(T::staticMetaObject.className()), QLatin1String(name)),
           where);
    static T* const standIn = new T;
    return standIn;
}

inline QLineEdit* Edit(QWidget& form, const char* name,
                       const std::source_location& where = std::source_location::current())
{
    return Control<QLineEdit>(form, name, where);
}

// Clicks a button, or triggers a menu item, by its control name.
inline void Press(QWidget& form, const char* name, const std::source_location& where = std::source_location::current())
{
    if (auto* item = form.findChild<QAction*>(name))
        item->trigger();
    else
        QTest::mouseClick(Control<QPushButton>(form, name, where), Qt::LeftButton);
}

// Those of Names whose controls or menu items are enabled, in the order given, joined by blanks.
inline QString EnabledOf(QWidget& form, std::initializer_list<const char*> names,
                         const std::source_location& where = std::source_location::current())
{
    QStringList on;
    for (const char* name : names)
        if (Control<QObject>(form, name, where)->property("enabled").toBool())
            on << name;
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

// QTest::keyClicks takes Latin-1 only; this types any character, one key at a time, as a keyboard
// layout would.
inline void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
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

// Drags Data over the middle of Target and drops it there, as a file manager's drag arrives: enter,
// move and drop, each sent through the application, which hands them on as it hands on the window
// system's. True when the drag was taken; what the drop started has run when this returns.
inline bool DropOn(QWidget* Target, const QMimeData& Data)
{
    const QPointF middle = QRectF(Target->rect()).center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(middle.toPoint(), offered, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(middle.toPoint(), offered, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &move);
    QDropEvent drop(middle, offered, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &drop);
    QCoreApplication::processEvents(); // the window takes the file once the drop has ended
    return drop.isAccepted();
}

inline bool DropOn(QWidget* Target, const QList<QUrl>& Urls)
{
    QMimeData data;
    data.setUrls(Urls);
    return DropOn(Target, data);
}

// The local files Names, as a file manager's drag carries them.
inline QList<QUrl> FileUrls(std::initializer_list<QString> Names)
{
    QList<QUrl> urls;
    for (const QString& name : Names)
        urls << QUrl::fromLocalFile(name);
    return urls;
}
