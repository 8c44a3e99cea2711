#include "platform/window/MessageHook.h"

#include "platform/com/Error.h"
#include "platform/window/HandlerScope.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace win {
namespace {

struct ThreadHooks {
    HHOOK system = nullptr;
    std::vector<const MessageHook*> hooks;
};

// A frame may show pages on several threads.
std::mutex threadsMutex;
std::map<DWORD, ThreadHooks> threads;

std::vector<const MessageHook*> HooksOfThisThread()
{
    const std::scoped_lock lock(threadsMutex);
    const auto found = threads.find(GetCurrentThreadId());
    return found == threads.end() ? std::vector<const MessageHook*>() : found->second.hooks;
}

} // namespace

MessageHook::MessageHook(Handler handler) : m_handler(std::move(handler))
{
    const std::scoped_lock lock(threadsMutex);
    ThreadHooks& thread = threads[m_thread];
    thread.hooks.push_back(this);
    if (!thread.system)
        thread.system = SetWindowsHookExW(WH_GETMESSAGE, Procedure, com::ModuleHandle(), m_thread);
}

MessageHook::~MessageHook()
{
    const std::scoped_lock lock(threadsMutex);
    const auto thread = threads.find(m_thread);
    std::erase(thread->second.hooks, this);
    if (thread->second.hooks.empty()) {
        UnhookWindowsHookEx(thread->second.system);
        threads.erase(thread);
    }
}

LRESULT MessageHook::Procedure(int code, WPARAM removal, LPARAM message)
{
    const HandlerScope scope;
    if (code == HC_ACTION && (removal & PM_REMOVE)) {
        com::Guard([&] {
            for (const MessageHook* hook : HooksOfThisThread()) {
                if (std::ranges::count(HooksOfThisThread(), hook) == 0)
                    continue;
                const Handler handler = hook->m_handler; // a copy, which outlives the hook
                if (handler(*reinterpret_cast<MSG*>(message)))
                    break;
            }
        });
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

} // namespace win
