#pragma once
// Long work reports its progress on a time budget, not per byte: the engines call a progress callback
// once at the start, then at most every Interval, with how far they are. Jobs run on a worker thread;
// the window's job throws from the callback to cancel, and the engines unwind as from any other
// failure, leaving every file as it was.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

inline constexpr std::chrono::steady_clock::duration kProgressInterval = std::chrono::milliseconds(50);

// How far a job is: bytes (or prime candidates) done, of Total when known, else Total 0.
struct TProgress
{
    std::uint64_t Done = 0;
    std::uint64_t Total = 0;
};

// What long work calls between its steps, and how often at most. Any callable taking a TProgress,
// or nothing, converts to one with the default interval; tests give a zero interval to see every step.
class TProgressCallback
{
public:
    TProgressCallback() = default;
    // (enable_if rather than a requires-clause: Qt's moc reads this header and knows no concepts)
    template <class F,
              class = std::enable_if_t<(std::is_invocable_v<F&, const TProgress&> ||
                                        std::is_invocable_v<F&>)&&!std::is_same_v<std::decay_t<F>, TProgressCallback>>>
    TProgressCallback(F Callback, std::chrono::steady_clock::duration Interval = kProgressInterval)
        : m_callback(Wrap(std::move(Callback)))
        , m_interval(Interval)
    {
    }

    explicit operator bool() const { return static_cast<bool>(m_callback); }
    void operator()(const TProgress& Progress = {}) const { m_callback(Progress); }
    [[nodiscard]] std::chrono::steady_clock::duration Interval() const { return m_interval; }

private:
    template <class F>
    static std::function<void(const TProgress&)> Wrap(F Callback)
    {
        if constexpr (std::is_invocable_v<F&, const TProgress&>)
            return Callback;
        else
            return [callback = std::move(Callback)](const TProgress&) mutable { callback(); };
    }

    std::function<void(const TProgress&)> m_callback;
    std::chrono::steady_clock::duration m_interval = kProgressInterval;
};

// One job's pacing: calls OnProgress (when set) on construction, then from Tick() whenever its
// interval has passed since the last call, with the progress given last. Holds its own copy, so a
// temporary may be given.
class TProgressClock
{
public:
    explicit TProgressClock(TProgressCallback OnProgress, std::uint64_t Total = 0)
        : m_onProgress(std::move(OnProgress))
        , m_progress{.Done = 0, .Total = Total}
    {
        Call();
    }
    // Done past a known total (a last slice counted whole, padding) reports as the total.
    void Tick(std::uint64_t Done)
    {
        m_progress.Done = m_progress.Total ? std::min(Done, m_progress.Total) : Done;
        if (m_onProgress && std::chrono::steady_clock::now() - m_last >= m_onProgress.Interval())
            Call();
    }

private:
    void Call()
    {
        if (m_onProgress)
            m_onProgress(m_progress);
        m_last = std::chrono::steady_clock::now();
    }
    TProgressCallback m_onProgress;
    TProgress m_progress;
    std::chrono::steady_clock::time_point m_last;
};
