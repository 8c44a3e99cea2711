#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

namespace testbench {

using Timeout = std::chrono::milliseconds;

// Long enough for the slowest retries of a device on a busy machine; only a failing run waits this long.
inline constexpr Timeout DefaultTimeout = std::chrono::seconds(20);

// The message loop of the calling thread. Calls from other apartments arrive only while it runs, or while the thread
// is in an outgoing COM call.
void PumpPending();
void PumpFor(Timeout duration);
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done, Timeout timeout = DefaultTimeout);

// Makes a thread in PumpUntil look at its condition now instead of within a few milliseconds.
void Wake(DWORD threadId);

} // namespace testbench
