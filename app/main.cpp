// main.cpp: start-up. The program keeps no command-line options of its own.
#include "common/OutputFile.h"
#include "gui/QtTranslations.h"
#include "gui/TIndex.h"
#include "gui/WindowSet.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fputs("vexilock: no display to show windows on (DISPLAY is not set); use vexilock-cli in a terminal\n",
                   stderr);
        return 1;
    }
    // A session that ends mid-job (logout, kill) leaves no half-written scratch file beside a target.
    RemoveScratchFilesOnSignals();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(":/vexilock.png"));
    InstallQtTranslations(); // without the catalogue Qt's dialogs stay in English, which is no reason to stop
    TWindowSet windows;
    Index->show();
    return QApplication::exec();
}
