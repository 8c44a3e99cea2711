/*
 * Runs the calling thread's message queue until it is empty, a time has passed or a condition
 * holds. The waits go through PumpUntil, which alternates between testing, dispatching and short
 * sleeps.
 */
#include "testbench/frame/MessageLoop.h"

#include <algorithm>
#include <tuple>

namespace testbench {
namespace {

using Clock = std::chrono::steady_clock;

// How soon a condition is noticed that another thread makes true without sending a message.
constexpr Timeout PollInterval{5};

bool DispatchOne()
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return false;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

} // namespace

void PumpPending()
{
    while (DispatchOne()) {
    }
}

void PumpFor(Timeout duration)
{
    std::ignore = PumpUntil([] { return false; }, duration);
}

bool PumpUntil(const std::function<bool()>& done, Timeout timeout)
{
    const auto deadline = Clock::now() + timeout;
    // Tested before the clock, so a condition that already holds succeeds even with a zero
    // timeout.
    while (!done()) {
        // Rounded up, so that 0.3 ms left still counts as 1 ms and not as expired.
        const auto left = std::chrono::ceil<Timeout>(deadline - Clock::now());
        if (left <= Timeout::zero())
            return false;
        if (!DispatchOne()) {
            const auto wait = static_cast<DWORD>(std::min(left, PollInterval).count());
            MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }
    return true;
}

void Wake(DWORD threadId)
{
    if (threadId != GetCurrentThreadId())
        PostThreadMessageW(threadId, WM_NULL, 0, 0);
}

} // namespace testbench
