// How soon the windows are on screen: each window's showing up to its first paint (the windows are made
// at start-up, so a button press only shows one), the hashing window's opening (made on demand), and,
// with --first-paint, a whole start of the program's windows up to the main window's first paint, for
// the report to time as a process.
#include "gui/HashDialog.h"
#include "gui/SecurityNote.h"
#include "gui/TAgeForm.h"
#include "gui/TBlowFishForm.h"
#include "gui/TIndex.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "gui/Tabout.h"
#include "gui/WholePixelFrames.h"
#include "gui/WindowSet.h"
#include "hash/HashTests.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstring>
#include <utility>

namespace {

// Shown and painted: the offscreen platform exposes a window as it shows, and the exposure paints it.
void ShowPainted(QWidget* Window)
{
    Window->show();
    if (!QTest::qWaitForWindowExposed(Window))
        std::abort();
    QCoreApplication::processEvents();
}

void BM_ShowWindow(benchmark::State& state, QWidget* Window)
{
    for (auto _ : state) {
        ShowPainted(Window);
        state.PauseTiming();
        Window->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OpenHashWindow(benchmark::State& state)
{
    for (auto _ : state) {
        THashDialog dialog;
        ShowPainted(&dialog);
        state.PauseTiming();
        dialog.hide();
        state.ResumeTiming();
    }
}

// The notes that show on a window's first opening would wait for a click, and a run must not mark them
// as seen in the user's settings.
class TNotesSeen final : public INoteMemory
{
public:
    [[nodiscard]] bool WasShown(const QString&) const override { return true; }
    void SetShown(const QString&) override {}
};

void BM_HashSelfTest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TestAllHashes());
}

} // namespace

int main(int argc, char** argv)
{
    TNotesSeen notesSeen;
    NoteMemory::Install(&notesSeen);
    QApplication app(argc, argv);
    InstallWholePixelFrames();
    TWindowSet windows;
    ShowPainted(Index);
    if (argc > 1 && std::strcmp(argv[1], "--first-paint") == 0)
        return 0;
    const std::pair<const char*, QWidget*> shown[] = {
        {"windows/XoRForm", XoRForm},           {"windows/PassTestForm", PassTestForm}, {"windows/RSAForm", RSAForm},
        {"windows/BlowFishForm", BlowFishForm}, {"windows/RijdaelForm", RijdaelForm},   {"windows/about", about},
        {"windows/AgeForm", AgeForm},
    };
    for (const auto& [name, window] : shown)
        benchmark::RegisterBenchmark(name, BM_ShowWindow, window);
    benchmark::RegisterBenchmark("windows/HashDialog (made on opening)", BM_OpenHashWindow);
    benchmark::RegisterBenchmark("windows/hash self-test", BM_HashSelfTest);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
