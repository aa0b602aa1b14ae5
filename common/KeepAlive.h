#pragma once
// Long work on the user-interface thread lets the window breathe on a time budget, not per byte:
// the engines call a keep-alive function once at the start, then at most every Interval.
#include <chrono>
#include <functional>
#include <type_traits>
#include <utility>

inline constexpr std::chrono::steady_clock::duration kKeepAliveInterval = std::chrono::milliseconds(50);

// What long work calls between its steps, and how often at most. Any callable converts to one with
// the default interval; tests give a zero interval to see every step.
class TKeepAlive
{
public:
    TKeepAlive() = default;
    // (enable_if rather than a requires-clause: Qt's moc reads this header and knows no concepts)
    template <class F,
              class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, TKeepAlive>>>
    TKeepAlive(F Callback, std::chrono::steady_clock::duration Interval = kKeepAliveInterval)
        : m_callback(std::move(Callback))
        , m_interval(Interval)
    {
    }

    explicit operator bool() const { return static_cast<bool>(m_callback); }
    void operator()() const { m_callback(); }
    [[nodiscard]] std::chrono::steady_clock::duration Interval() const { return m_interval; }

private:
    std::function<void()> m_callback;
    std::chrono::steady_clock::duration m_interval = kKeepAliveInterval;
};

// One job's pacing: calls KeepAlive (when set) on construction, then from Tick() whenever its
// interval has passed since the last call. Holds its own copy, so a temporary may be given.
class TKeepAliveClock
{
public:
    explicit TKeepAliveClock(TKeepAlive KeepAlive) : m_keepAlive(std::move(KeepAlive)) { Call(); }
    void Tick()
    {
        if (m_keepAlive && std::chrono::steady_clock::now() - m_last >= m_keepAlive.Interval())
            Call();
    }

private:
    void Call()
    {
        if (m_keepAlive)
            m_keepAlive();
        m_last = std::chrono::steady_clock::now();
    }
    TKeepAlive m_keepAlive;
    std::chrono::steady_clock::time_point m_last;
};
