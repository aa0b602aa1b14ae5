// WindowPlacement.cpp
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* Window)
{
    // A window with no screen yet falls back to the primary screen.
    const QScreen* screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = Window->frameGeometry();
    // The frame, title bar included, is centred on the screen's area left free of panels.
    frame.moveCenter(screen->availableGeometry().center());
    Window->move(frame.topLeft());
}
