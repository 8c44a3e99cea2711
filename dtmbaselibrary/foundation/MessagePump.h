#pragma once

#include <windows.h>

#include <functional>
#include <span>

// An apartment that waits must go on serving calls, or a thread that calls into it never ends. Keys and mouse input
// are dropped meanwhile, so that the user can't start something new in the middle of the wait.

void PumpMessages();

// Gives up after about a tenth of a second.
void PumpBrieflyWhile(const std::function<bool()>& condition);

// Returns what WaitForMultipleObjects would. A wait for all takes the handles one by one, not at one stroke.
DWORD WaitWithMessagePump(std::span<const HANDLE> handles, bool waitAll, DWORD milliseconds);

// True when the handle was signalled in time.
inline bool WaitWithMessagePump(HANDLE handle, DWORD milliseconds = INFINITE)
{
    return WaitWithMessagePump({&handle, 1}, false, milliseconds) == WAIT_OBJECT_0;
}
