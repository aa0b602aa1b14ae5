// WindowPlacement.cpp
#include "gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* Window)
{
    const QScreen* screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = Window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    Window->move(frame.topLeft());
}

void CentreOver(QWidget* Window, const QWidget* Owner)
{
    QRect frame = Window->frameGeometry();
    frame.moveCenter(Owner->frameGeometry().center());
    if (const QScreen* screen = Owner->screen()) {
        // An owner near the edge must not push the window's title bar out of reach.
        const QRect available = screen->availableGeometry();
        frame.moveLeft(qMax(available.left(), qMin(frame.left(), available.right() - frame.width() + 1)));
        frame.moveTop(qMax(available.top(), qMin(frame.top(), available.bottom() - frame.height() + 1)));
    }
    Window->move(frame.topLeft());
}

void CentreOnDesktop(QWidget* Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->geometry();
    const QRect frame = Window->frameGeometry();
    Window->move((desktop.x() + desktop.width()) / 2 - frame.width() / 2,
                 (desktop.y() + desktop.height()) / 2 - frame.height() / 2);
}

void PlaceMenuAboveClientArea(QWidget* Form, QMenuBar* Menu, TFormBorder Border)
{
    Form->layout()->setMenuBar(Menu); // in the form's face, as its controls; the drop-down lists keep the desktop's
    if (Border == TFormBorder::Fixed)
        Form->layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        Form->resize(Form->sizeHint()); // the layout's minimum keeps every control in view
    Form->layout()->activate();
}
