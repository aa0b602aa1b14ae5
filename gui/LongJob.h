#pragma once
// Long work runs on a worker thread while its window waits: the window stays painted and takes no
// other command, and nothing another window does can stall the job. A job still running after a
// moment shows a progress window over its window (how far, how fast, how long still) whose
// "Скасувати", Esc or close button cancels it at the engine's next report.
#include "common/Progress.h"

#include <QString>
#include <chrono>
#include <functional>

class QWidget;

// What a job counts: bytes of a total, or prime candidates with no total.
enum class TJobUnit { Bytes, Candidates };

struct TLongJobOptions
{
    QString What; // the progress window's first line: "Шифрування файлу…"
    TJobUnit Unit = TJobUnit::Bytes;
    // Whether every window waits (a tool window's job) or only the job's own (the hashing window,
    // beside which the main window stays usable).
    bool AllWindowsWait = true;
};

enum class TJobEnd { Finished, Cancelled };

// Runs Work on a worker thread with a progress callback that reports progress and raises the cancellation,
// and returns when Work has returned or unwound; the busy cursor shows meanwhile. A cancelled job
// has said "Скасовано" over Owner, unless it was cancelled by closing a window, which then closes. Work's own exception
// is raised again here. Work must not touch widgets: it gets copies of what it needs and hands its result back through
// captures.
TJobEnd RunLongJob(QWidget* Owner, const TLongJobOptions& Options,
                   const std::function<void(const TProgressCallback&)>& Work);

// Whether a job is running now; a window asked to close meanwhile asks whether to cancel it.
bool LongJobRunning();

// For the window whose closing ends the program: true when no job runs, or when the user, asked over
// Asker, agreed to cancel them; every job then ends at its next report without a word.
bool CancelEveryJob(QWidget* Asker);

// One job of a window at a time. A handler that starts long work holds its window's turn from its
// first step to its last message; another that starts meanwhile (a press delivered while the first
// waits for its job) finds the turn taken and does nothing:
//     const TWindowJob job(this);
//     if (!job.Taken())
//         return;
class TWindowJob
{
public:
    explicit TWindowJob(const QWidget* Window);
    ~TWindowJob();
    TWindowJob(const TWindowJob&) = delete;
    TWindowJob& operator=(const TWindowJob&) = delete;

    [[nodiscard]] bool Taken() const { return m_window != nullptr; }
    // Whether a handler of Window holds its turn.
    [[nodiscard]] static bool Running(const QWidget* Window);

private:
    const QWidget* m_window; // null when the turn was held already
};

// Hands a job's progress callback to Component (an engine with an OnProgress member) for as long as
// this lives: the engine reports to this job only.
template <class TComponent>
class TAttachedProgress
{
public:
    TAttachedProgress(TComponent& Component, const TProgressCallback& OnProgress) : m_component(Component)
    {
        m_component.OnProgress = OnProgress;
    }
    ~TAttachedProgress() { m_component.OnProgress = {}; }
    TAttachedProgress(const TAttachedProgress&) = delete;
    TAttachedProgress& operator=(const TAttachedProgress&) = delete;

private:
    TComponent& m_component;
};

// The wait before the progress window shows, and a pause the worker makes at each step of the engine:
// tests make jobs slow or the window immediate. A zero pause restores the usual reports.
void SetProgressDelay(std::chrono::milliseconds Delay);
void SetJobStepPause(std::chrono::milliseconds Pause);
