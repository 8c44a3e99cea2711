#include "dtmbaselibrary/foundation/MessagePump.h"

#include <optional>

namespace {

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

} // namespace

void PumpMessages()
{
    CPump().DispatchPending();
}

DWORD WaitWithMessagePump(std::span<const HANDLE> handles, bool waitAll, DWORD milliseconds)
{
    const auto count = static_cast<DWORD>(handles.size());
    const DWORD flags = MWMO_INPUTAVAILABLE | (waitAll ? MWMO_WAITALL : 0);
    const DWORD start = GetTickCount();
    CPump pump;
    for (DWORD remaining = milliseconds;;) {
        // Without MWMO_INPUTAVAILABLE, a call that someone has already peeked at would never wake this thread.
        const DWORD result = MsgWaitForMultipleObjectsEx(count, handles.data(), remaining, WakeMask, flags);
        if (result != WAIT_OBJECT_0 + count)
            return result;
        pump.DispatchPending();
        if (milliseconds == INFINITE)
            continue;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds)
            return WAIT_TIMEOUT;
        remaining = milliseconds - elapsed;
    }
}
