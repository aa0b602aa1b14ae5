// LongJob.cpp: a job on its worker thread, the wait of the windows, and the progress window.
#include "gui/LongJob.h"

#include "common/ProgressText.h"
#include "gui/CountText.h"
#include "gui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSet>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

namespace {

std::chrono::milliseconds g_progressDelay{300};
std::chrono::milliseconds g_stepPause{0};
QSet<const QWidget*> g_windowJobs; // the windows whose turn a handler holds

const QString kCancelled = QStringLiteral("Скасовано");
const QString kCancelQuestion = QStringLiteral("Робота ще триває. Скасувати її?");

class TBusyCursor
{
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Thrown from the progress callback on the worker when the user cancels; never leaves RunLongJob.
struct TJobCancelled
{};

// What the worker and the waiting windows share.
struct TJobShared
{
    std::atomic<std::uint64_t> Done{0};
    std::atomic<std::uint64_t> Total{0};
    std::atomic<bool> Cancel{false};
    bool EndsWithProgram = false; // cancelled because the program ends: nothing more to say
};

// The jobs running now, innermost last: a job of the hashing window may be under one of a tool
// window opened meanwhile.
QList<TJobShared*> g_jobs;

class TRunningJob
{
public:
    explicit TRunningJob(TJobShared& Shared) { g_jobs << &Shared; }
    ~TRunningJob() { g_jobs.removeLast(); }
    TRunningJob(const TRunningJob&) = delete;
    TRunningJob& operator=(const TRunningJob&) = delete;
};

QString Amount(double Bytes)
{
    static const char* const units[kByteUnitCount] = {"Б", "КіБ", "МіБ", "ГіБ", "ТіБ"};
    const TScaledBytes scaled = ScaleBytes(Bytes);
    return QLocale(QLocale::Ukrainian).toString(scaled.Value, 'f', scaled.Decimals) + QChar(' ') +
           QString::fromUtf8(units[scaled.Unit]);
}

// The progress window's second line: how far, how fast, how long still.
QString ProgressLine(TJobUnit Unit, const TProgress& Progress, double Seconds)
{
    const auto amount = [Unit](double Value) {
        return Unit == TJobUnit::Bytes ? Amount(Value) : GroupedNumber(static_cast<std::uint64_t>(std::llround(Value)));
    };
    const auto [done, total] = Progress;
    QString line =
        Unit == TJobUnit::Candidates ? QStringLiteral("Перевірено кандидатів: %1").arg(GroupedNumber(done))
        : total ? QStringLiteral("%1 з %2").arg(amount(static_cast<double>(done)), amount(static_cast<double>(total)))
                : amount(static_cast<double>(done));
    if (const std::optional<TProgressPace> pace = ProgressPace(Progress, Seconds)) {
        line += QStringLiteral(" · %1/с").arg(amount(pace->PerSecond));
        if (pace->SecondsLeft)
            line += QStringLiteral(" · лишилося %1").arg(QString::fromStdString(DurationText(*pace->SecondsLeft)));
    }
    return line;
}

// While a job runs: input to the waiting windows is dropped, and a window the user closes asks
// whether to cancel the job; if so, it closes once the job has ended.
class TWindowsWait final : public QObject
{
public:
    TWindowsWait(QWidget* Owner, bool AllWindows, TJobShared& Shared)
        : m_owner(Owner->window())
        , m_allWindows(AllWindows)
        , m_shared(Shared)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            m_before << window;
        qApp->installEventFilter(this);
    }
    ~TWindowsWait() override { qApp->removeEventFilter(this); }

    void Let(QWidget* Window) { m_progress = Window; }

    // Closes the windows whose closing cancelled the job.
    void CloseClosedWindows()
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : m_toClose)
            if (window)
                window->close();
    }

    [[nodiscard]] bool ClosedByUser() const { return !m_toClose.isEmpty(); }

protected:
    bool eventFilter(QObject* Target, QEvent* Event) override
    {
        auto* widget = qobject_cast<QWidget*>(Target);
        if (!widget || !Waits(widget->window()))
            return false;
        if (Event->type() == QEvent::Close && widget->isWindow()) {
            Event->ignore();
            if (!m_shared.Cancel && Dialogs::Current().Confirm(widget, kCancelQuestion)) {
                m_shared.Cancel = true;
                m_toClose << widget;
            }
            return true;
        }
        return IsInput(Event->type());
    }

private:
    [[nodiscard]] bool Waits(const QWidget* Window) const
    {
        // The progress window, and a question asked meanwhile, take input; the windows that were
        // there when the job began, a modal tool window among them, do not.
        if (Window == m_progress || (Window == QApplication::activeModalWidget() && !m_before.contains(Window)))
            return false;
        return m_allWindows || Window == m_owner;
    }

    static bool IsInput(QEvent::Type Type)
    {
        switch (Type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return true;
        default: return false;
        }
    }

    QWidget* m_owner;
    bool m_allWindows;
    TJobShared& m_shared;
    QWidget* m_progress = nullptr;
    QSet<const QWidget*> m_before;
    QList<QPointer<QWidget>> m_toClose;
};

// The progress window: made at once, shown only once the delay has passed.
class TProgressWindow
{
public:
    TProgressWindow(QWidget* Owner, const TLongJobOptions& Options, TJobShared& Shared, TWindowsWait& Wait)
        : m_dialog(Options.What, QStringLiteral("Скасувати"), 0, 1000, Owner)
        , m_options(Options)
        , m_shared(Shared)
    {
        m_dialog.setObjectName(QStringLiteral("JobProgress"));
        m_dialog.findChild<QProgressBar*>()->setAlignment(Qt::AlignCenter); // the percentage inside, in any style
        m_dialog.setWindowTitle(Dialogs::kTitle);
        // Not modal: the waiting windows drop input through TWindowsWait, and a blocked window would
        // not even hear the window system's close request, which must ask whether to cancel.
        m_dialog.setWindowModality(Qt::NonModal);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setMinimumDuration(std::numeric_limits<int>::max()); // shown by the timer below, not by its own guess
        m_dialog.setMinimumWidth(360);
        if (Options.Unit == TJobUnit::Candidates)
            m_dialog.setRange(0, 0); // no end to show: a busy bar
        QObject::connect(&m_dialog, &QProgressDialog::canceled, [this] { m_shared.Cancel = true; });
        QObject::connect(&m_dialog, &QDialog::rejected, [this] { m_shared.Cancel = true; });
        Wait.Let(&m_dialog);
        m_clock.start();
        m_update.setInterval(200);
        QObject::connect(&m_update, &QTimer::timeout, [this] { Update(); });
        m_show.setSingleShot(true);
        QObject::connect(&m_show, &QTimer::timeout, [this] {
            Update();
            m_dialog.show();
            m_update.start();
        });
        m_show.start(g_progressDelay);
    }

private:
    // The progress clock already holds Done to a known Total.
    void Update()
    {
        const TProgress progress{.Done = m_shared.Done, .Total = m_shared.Total};
        if (m_options.Unit == TJobUnit::Bytes && progress.Total > 0)
            m_dialog.setValue(static_cast<int>(progress.Done * 1000 / progress.Total));
        m_dialog.setLabelText(m_options.What + QChar('\n') +
                              ProgressLine(m_options.Unit, progress, static_cast<double>(m_clock.elapsed()) / 1000));
    }

    QProgressDialog m_dialog;
    TLongJobOptions m_options;
    TJobShared& m_shared;
    QElapsedTimer m_clock;
    QTimer m_show, m_update;
};

} // namespace

TJobEnd RunLongJob(QWidget* Owner, const TLongJobOptions& Options,
                   const std::function<void(const TProgressCallback&)>& Work)
{
    TJobShared shared;
    TWindowsWait wait(Owner, Options.AllWindowsWait, shared);
    const TRunningJob running(shared);
    QEventLoop loop;
    std::exception_ptr failure;
    bool cancelled = false;
    const auto report = [&shared](const TProgress& Progress) {
        shared.Done = Progress.Done;
        shared.Total = Progress.Total;
        if (g_stepPause.count() > 0)
            std::this_thread::sleep_for(g_stepPause);
        if (shared.Cancel)
            throw TJobCancelled{};
    };
    // A paused job reports every step, so that it is slow however fast the engine.
    const TProgressCallback onProgress(report, g_stepPause.count() > 0 ? std::chrono::steady_clock::duration::zero()
                                                                       : kProgressInterval);
    {
        const TBusyCursor busy;
        TProgressWindow progress(Owner, Options, shared, wait);
        std::jthread worker([&] {
            try {
                Work(onProgress);
            } catch (const TJobCancelled&) {
                cancelled = true;
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        loop.exec();
        shared.Cancel = true; // the loop may also end because the program is quitting
    }
    wait.CloseClosedWindows();
    if (failure)
        std::rethrow_exception(failure);
    if (!cancelled)
        return TJobEnd::Finished;
    if (!wait.ClosedByUser() && !shared.EndsWithProgram)
        Dialogs::ShowMessage(Owner, kCancelled);
    return TJobEnd::Cancelled;
}

bool LongJobRunning()
{
    return !g_jobs.isEmpty();
}

bool CancelEveryJob(QWidget* Asker)
{
    if (g_jobs.isEmpty())
        return true;
    if (!Dialogs::Current().Confirm(Asker, kCancelQuestion))
        return false;
    for (TJobShared* job : std::as_const(g_jobs)) {
        job->EndsWithProgram = true;
        job->Cancel = true;
    }
    return true;
}

TWindowJob::TWindowJob(const QWidget* Window) : m_window(g_windowJobs.contains(Window) ? nullptr : Window)
{
    if (m_window)
        g_windowJobs.insert(m_window);
}

TWindowJob::~TWindowJob()
{
    if (m_window)
        g_windowJobs.remove(m_window);
}

bool TWindowJob::Running(const QWidget* Window)
{
    return g_windowJobs.contains(Window);
}

void SetProgressDelay(std::chrono::milliseconds Delay)
{
    g_progressDelay = Delay;
}

void SetJobStepPause(std::chrono::milliseconds Pause)
{
    g_stepPause = Pause;
}
