#pragma once
// Long work on the user-interface thread lets the window breathe on a time budget, not per byte:
// the engines call a keep-alive function at most every kKeepAliveBudget, and once at the start.
#include <chrono>
#include <functional>

using TKeepAlive = std::function<void()>;

inline constexpr auto kKeepAliveBudget = std::chrono::milliseconds(50);

// Calls KeepAlive (when set) on construction, then from Tick() whenever the budget since the last call is spent.
class TKeepAliveClock
{
public:
    explicit TKeepAliveClock(const TKeepAlive& KeepAlive) : m_keepAlive(KeepAlive) { Call(); }
    void Tick()
    {
        if (m_keepAlive && std::chrono::steady_clock::now() - m_last >= kKeepAliveBudget)
            Call();
    }

private:
    void Call()
    {
        if (m_keepAlive)
            m_keepAlive();
        m_last = std::chrono::steady_clock::now();
    }
    const TKeepAlive& m_keepAlive;
    std::chrono::steady_clock::time_point m_last;
};
