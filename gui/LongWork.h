#pragma once
// Long work on the user-interface thread: the busy cursor for as long as it runs, and the keep-alive
// the engines call on their time budget so the window repaints meanwhile.
#include <QApplication>
#include <QGuiApplication>

inline void KeepWindowAlive()
{
    QApplication::processEvents();
}

class TBusyCursor
{
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
