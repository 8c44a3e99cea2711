/*
 * A background thread polls a shared deadline that each test start and end moves forward. Once it
 * has passed, the thread captures the watched thread's registers and ends the program with them.
 */
#include "tests/support/Watchdog.h"

#include "tests/support/FatalFaults.h"

#include <atomic>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto UsualTime = 60s;
constexpr auto PollInterval = 100ms;

std::atomic<Clock::time_point> deadline;

} // namespace

Watchdog::Watchdog()
{
    // Set before the thread starts, which would otherwise find the clock's epoch as its deadline
    // and end the program at once.
    Allow(UsualTime);
    m_thread = std::jthread([this](const std::stop_token& stop) { Watch(stop); });
}

void Watchdog::Allow(std::chrono::seconds time)
{
    deadline = Clock::now() + time;
}

void Watchdog::OnTestStart(const testing::TestInfo&)
{
    Allow(UsualTime);
}

void Watchdog::OnTestEnd(const testing::TestInfo&)
{
    Allow(UsualTime);
}

void Watchdog::Watch(const std::stop_token& stop) const
{
    while (Clock::now() < deadline.load()) {
        if (stop.stop_requested())
            return;
        std::this_thread::sleep_for(PollInterval);
    }
    const HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SUSPEND_RESUME, FALSE, m_watchedThread);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    SuspendThread(thread);
    // The registers are only meaningful while the thread is suspended.
    GetThreadContext(thread, &context);
    // It may hold a lock that printing needs.
    ResumeThread(thread);
    EndTestProgram("hangs", context);
}
