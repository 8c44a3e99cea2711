#include "dtmbaselibrary/foundation/MessagePump.h"

#include <algorithm>
#include <optional>

namespace {

constexpr DWORD BriefWaitMilliseconds = 100;
constexpr DWORD PollMilliseconds = 10;
constexpr UINT LastKeyboardMessage = 0x108;
constexpr DWORD WakeMask = QS_KEY | QS_MOUSE | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE | QS_HOTKEY;

bool IsUserInput(UINT message)
{
    return (message >= WM_KEYDOWN && message <= LastKeyboardMessage) ||
           (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

// The request to quit is meant for the frame's own loop, so one that is met here is posted again at the end.
class CPump {
public:
    CPump() = default;
    CPump(const CPump&) = delete;
    CPump& operator=(const CPump&) = delete;
    ~CPump()
    {
        if (m_exitCode)
            PostQuitMessage(*m_exitCode);
    }

    void DispatchPending()
    {
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
            if (message.message == WM_QUIT) {
                m_exitCode = static_cast<int>(message.wParam);
            } else if (!IsUserInput(message.message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

private:
    std::optional<int> m_exitCode;
};

DWORD TimeLeft(DWORD milliseconds, DWORD start)
{
    return milliseconds == INFINITE ? INFINITE : milliseconds - std::min(milliseconds, GetTickCount() - start);
}

DWORD WaitForAny(std::span<const HANDLE> handles, DWORD milliseconds)
{
    const auto count = static_cast<DWORD>(handles.size());
    const DWORD start = GetTickCount();
    CPump pump;
    for (DWORD remaining = milliseconds;;) {
        // Without MWMO_INPUTAVAILABLE, a call that someone has already peeked at would never wake this thread.
        const DWORD result =
            MsgWaitForMultipleObjectsEx(count, handles.data(), remaining, WakeMask, MWMO_INPUTAVAILABLE);
        if (result != WAIT_OBJECT_0 + count)
            return result;
        pump.DispatchPending();
        remaining = TimeLeft(milliseconds, start);
        if (remaining == 0)
            return WAIT_TIMEOUT;
    }
}

// The system's own wait for all ends only when a message has arrived too, and dispatches none until then.
DWORD WaitForAll(std::span<const HANDLE> handles, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (const HANDLE& handle : handles) {
        if (const DWORD result = WaitForAny({&handle, 1}, TimeLeft(milliseconds, start)); result != WAIT_OBJECT_0)
            return result;
    }
    return WAIT_OBJECT_0;
}

} // namespace

void PumpMessages()
{
    CPump().DispatchPending();
}

void PumpBrieflyWhile(const std::function<bool()>& condition)
{
    const ULONGLONG start = GetTickCount64();
    while (condition() && GetTickCount64() - start <= BriefWaitMilliseconds) {
        PumpMessages();
        Sleep(PollMilliseconds);
    }
}

DWORD WaitWithMessagePump(std::span<const HANDLE> handles, bool waitAll, DWORD milliseconds)
{
    return waitAll ? WaitForAll(handles, milliseconds) : WaitForAny(handles, milliseconds);
}
