// RunHashDialog.cpp: opening the hashing window. It runs its own event loop, so the press that opened it
// returns only when it closes, while the main window stays usable.
#include "gui/RunHashDialog.h"

#include "gui/Dialogs.h"
#include "gui/ErrorExplanations.h"
#include "gui/HashDialog.h"
#include "hash/CryptoAPI.h"
#include "hash/HashTests.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <cstdlib>

namespace {

std::function<int()> g_selfTest;
// The vectors are checked when the window first opens in a run; code that passed them does not change
// while the program runs, so later openings do not wait for them again.
bool g_selfTestPassed = false;
std::function<void()> g_endProgram;
// The open window, if any: one at a time.
QPointer<THashDialog> g_open;

void BringToFront(QWidget* Window)
{
    Window->raise();
    Window->activateWindow();
}

int RunSelfTest()
{
    if (g_selfTestPassed)
        return HASH_NOERROR;
    const int code = g_selfTest ? g_selfTest() : TestAllHashes();
    g_selfTestPassed = code == HASH_NOERROR;
    return code;
}

void EndProgram()
{
    if (g_endProgram)
        g_endProgram();
    else
        QCoreApplication::exit(EXIT_FAILURE);
}

} // namespace

void SetHashSelfTest(std::function<int()> SelfTest)
{
    g_selfTest = std::move(SelfTest);
    g_selfTestPassed = false;
}

void SetEndProgram(std::function<void()> EndProgram)
{
    g_endProgram = std::move(EndProgram);
}

void RunHashDialog()
{
    if (g_open) {
        BringToFront(g_open);
        return;
    }
    if (const int code = RunSelfTest(); code != HASH_NOERROR) {
        std::string text;
        HashErrorToStr(code, text);
        // A library that fails its own vectors cannot be trusted with anything: the program ends.
        const QString message = QString::fromStdString(text);
        Dialogs::ShowMessage(nullptr, QStringLiteral("Помилка в бібліотеці: ") + message, TMessageKind::Error,
                             ExplainError(message));
        EndProgram();
        return;
    }
    THashDialog dialog;
    g_open = &dialog;
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    BringToFront(&dialog);
    loop.exec();
}
