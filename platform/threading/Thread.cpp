#include "platform/threading/Thread.h"

#include "platform/com/Error.h"
#include "platform/com/Module.h"

namespace win {
namespace {

struct Launch {
    com::ModuleLock moduleLock;
    std::function<void()> body;
};

DWORD WINAPI Run(void* argument)
{
    {
        const std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
        com::Guard(launch->body);
    }
    // With the module lock gone, COM may free the DLL at once: only this thread's own reference keeps its code mapped.
    FreeLibraryAndExitThread(com::ModuleHandle(), 0);
}

} // namespace

Thread Thread::Start(std::function<void()> body)
{
    auto launch = std::make_unique<Launch>();
    launch->body = std::move(body);

    Thread thread;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Run), &module))
        return thread;
    thread.m_handle.reset(CreateThread(nullptr, 0, Run, launch.get(), 0, &thread.m_id));
    if (thread)
        static_cast<void>(launch.release()); // NOLINT(bugprone-unused-return-value): the thread owns it now
    else
        FreeLibrary(module);
    return thread;
}

} // namespace win
