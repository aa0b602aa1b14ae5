// main.cpp: start-up. The program's only command-line options are --help and --version.
#include "common/ProcessGuard.h"
#include "common/ScratchFiles.h"
#include "common/StandardDescriptors.h"
#include "gui/QtTranslations.h"
#include "gui/TIndex.h"
#include "gui/WholePixelFrames.h"
#include "gui/WindowSet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any file is opened, so none takes the number of a closed standard descriptor and
    // receives what Qt prints.
    if (!HoldClosedStandardDescriptors()) {
        std::perror("vexilock: /dev/null");
        return 1;
    }
    GuardProcessMemory();
    QCoreApplication::setApplicationName("vexilock");
    QCoreApplication::setApplicationVersion(VX_VERSION);
    QCommandLineParser parser;
    parser.setApplicationDescription("Vexilock: passwords, file ciphers, RSA and hashes in windows.\n"
                                     "vexilock-cli does the same in a terminal.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // --help and --version are answered without a display, before any window exists. Anything else
    // waits for QApplication, which first takes Qt's own options (-platform, -style) out of argv.
    parser.parse(Arguments(argc, argv));
    if (parser.isSet(help) || parser.isSet(version)) {
        QCoreApplication core(argc, argv);
        parser.process(core); // prints and ends the process
    }
    if (!HasDisplay()) {
        std::fputs("vexilock: no display to show windows on (DISPLAY is not set); use vexilock-cli in a terminal\n",
                   stderr);
        return 1;
    }
    // A session that ends mid-job (logout, kill) leaves no half-written scratch file beside a target.
    RemoveScratchFilesOnSignals();
    QApplication app(argc, argv);
    parser.process(app); // an unknown option: says so and ends with 1, before any window
    QApplication::setWindowIcon(QIcon(":/vexilock.png"));
    InstallWholePixelFrames();
    InstallQtTranslations(); // without the catalogue Qt's dialogs stay in English, which is no reason to stop
    TWindowSet windows;
    Index->show();
    return QApplication::exec();
}
