#pragma once

#include "dtmbaselibrary/foundation/Clock.h"

#include <atomic>
#include <windows.h>

// Time that passes only in Sleep and, if a tick is set, each time it is read.
class TestClock final : public IClock {
public:
    std::chrono::milliseconds Now() const override
    {
        if (const long long lag = m_lag)
            ::Sleep(static_cast<DWORD>(lag));
        return std::chrono::milliseconds(m_now += m_tick);
    }

    void Sleep(std::chrono::milliseconds duration) override
    {
        m_now += duration.count();
        m_slept += duration.count();
    }

    void SetTick(std::chrono::milliseconds tick) { m_tick = tick.count(); }
    // Real time that each reading takes, so that what the peer does meanwhile has happened when the caller goes on.
    void SetLag(std::chrono::milliseconds lag) { m_lag = lag.count(); }
    // Since the last Take.
    long long TakeMillisecondsSlept() { return m_slept.exchange(0); }

private:
    mutable std::atomic<long long> m_now = 0;
    std::atomic<long long> m_tick = 0;
    std::atomic<long long> m_slept = 0;
    std::atomic<long long> m_lag = 0;
};
