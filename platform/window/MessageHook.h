#pragma once

#include "platform/com/Module.h"

#include <functional>

namespace win {

// Sees each message that the calling thread takes from its queue, before the thread's own loop does.
// All hooks of a thread share one hook of the system, which goes with the last of them.
class MessageHook {
public:
    // True ends the message's way through the hooks. The handler may change the message, and destroy any hook.
    using Handler = std::function<bool(MSG&)>;

    explicit MessageHook(Handler handler);
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;
    ~MessageHook();

private:
    static LRESULT CALLBACK Procedure(int code, WPARAM removal, LPARAM message);

    com::ModuleLock m_moduleLock;
    Handler m_handler;
    DWORD m_thread = GetCurrentThreadId();
};

} // namespace win
