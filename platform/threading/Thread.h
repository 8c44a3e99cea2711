#pragma once

#include "platform/threading/Handle.h"

#include <functional>

namespace win {

// A thread that keeps its module locked and loaded until its last instruction, which std::thread can't.
// Destroying the object detaches the thread, so the body must own what it uses.
class Thread {
public:
    Thread() = default;

    // Empty when no thread could be made. The body is destroyed on the thread; what it throws is dropped.
    static Thread Start(std::function<void()> body);

    explicit operator bool() const { return m_handle != nullptr; }
    HANDLE Get() const { return m_handle.get(); }
    DWORD Id() const { return m_id; }
    bool IsCurrent() const { return m_id == GetCurrentThreadId(); }

    // Dispatches no messages.
    void Join() const { WaitForSingleObject(Get(), INFINITE); }

private:
    Handle m_handle;
    DWORD m_id = 0;
};

} // namespace win
