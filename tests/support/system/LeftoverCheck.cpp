/*
 * Compares the threads, windows and global interface table entries of this process before and
 * after a test, and checks that the named DLLs can go. The constructor takes the first picture and
 * the destructor the second, waiting with a message loop for threads and DLLs that need a moment.
 * The checks are expectations, not assertions, so one leftover doesn't hide the next. Table
 * entries can't be compared as lists and are found by trying the cookies given out in between.
 */
#include "tests/support/system/LeftoverCheck.h"

#include "platform/com/ComObject.h"
#include "platform/threading/Handle.h"
#include "testbench/frame/MessageLoop.h"
#include "tests/support/Backtrace.h"

#include <gmock/gmock.h>

#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <bit>

namespace {

// GetProcAddress returns an untyped function pointer, so the caller names the signature, and a
// wrong one would go unnoticed by the compiler.
template <class Function>
Function* Export(HMODULE module, const char* name)
{
    return std::bit_cast<Function*>(GetProcAddress(module, name));
}

// Names the module, without its extension, that holds the thread's start address. This makes a
// failure message readable and lets OwnThreads leave out the system's threads.
std::string StartingModule(DWORD threadId)
{
    constexpr auto StartAddress = static_cast<THREADINFOCLASS>(9);
    const auto query =
        Export<decltype(NtQueryInformationThread)>(GetModuleHandleW(L"ntdll"), "NtQueryInformationThread");
    const win::Handle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId));
    const void* start = nullptr;
    query(thread.get(), StartAddress, &start, sizeof start, nullptr);
    return ModuleAt(start).stem().string();
}

// The system keeps threads of its own for as long as it likes.
bool IsSystemModule(std::string_view name)
{
    return name == "ntdll" || name == "rpcrt4" || name == "combase" || name == "ole32";
}

std::map<DWORD, std::string> OwnThreads()
{
    SCOPED_TRACE(""); // makes GoogleTest start its own thread now, not in the middle of a test
    std::map<DWORD, std::string> threads;
    // A thread snapshot covers the whole system whatever process id is passed, hence the
    // comparison with the owner below.
    const win::Handle snapshot = win::AdoptHandle(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{sizeof entry};
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads[entry.th32ThreadID] = StartingModule(entry.th32ThreadID);
    }
    std::erase_if(threads, [](const auto& thread) { return IsSystemModule(thread.second); });
    return threads;
}

// Without the input method's windows, which come and go with the thread's first and last.
std::set<HWND> OwnWindows()
{
    std::set<HWND> windows;
    // Walks the top-level windows in their z-order, hidden ones included. Child windows aren't
    // listed, as they go with their parents.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        std::array<wchar_t, 32> className{};
        GetWindowThreadProcessId(window, &process);
        GetClassNameW(window, className.data(), className.size());
        if (process == GetCurrentProcessId() && !std::wstring_view(className.data()).ends_with(L"IME"))
            windows.insert(window);
    }
    return windows;
}

com::Ptr<IGlobalInterfaceTable> InterfaceTable()
{
    return com::CreateInstance<IGlobalInterfaceTable>(CLSID_StdGlobalInterfaceTable, CLSCTX_INPROC_SERVER);
}

// The table can't be listed, but Wine counts its cookies up, so two of them enclose all that were given in between.
DWORD NextCookie()
{
    DWORD cookie = 0;
    InterfaceTable()->RegisterInterfaceInGlobal(com::Make<com::ComObject<IUnknown>>().Get(), IID_IUnknown, &cookie);
    // Revoked at once, so that the probe leaves no entry of its own; only the number matters.
    InterfaceTable()->RevokeInterfaceFromGlobal(cookie);
    return cookie;
}

// Tries each cookie after the first one, newest first, and counts those that still had an entry.
// With a first cookie of 5 and a new one of 8 it tries 8, 7 and 6; 8 is the probe's, already
// revoked, and doesn't count. Revoking also drops the leftovers, so the next test doesn't inherit
// them.
size_t RevokeEntriesSince(DWORD firstCookie)
{
    const com::Ptr<IGlobalInterfaceTable> table = InterfaceTable();
    size_t found = 0;
    for (DWORD cookie = NextCookie(); cookie > firstCookie; --cookie)
        found += table->RevokeInterfaceFromGlobal(cookie) != E_INVALIDARG ? 1 : 0;
    return found;
}

} // namespace

bool CanUnload(const std::wstring& dll)
{
    const HMODULE module = GetModuleHandleW(dll.c_str());
    return !module || Export<HRESULT WINAPI()>(module, "DllCanUnloadNow")() == S_OK;
}

// The members are set in the order of their declaration, so the cookie is taken last, after the
// threads and windows have been listed.
LeftoverCheck::LeftoverCheck(std::vector<std::wstring> dlls, std::chrono::milliseconds grace)
    : m_dlls(std::move(dlls)), m_grace(grace), m_threads(OwnThreads()), m_windows(OwnWindows()),
      m_firstCookie(NextCookie())
{}

// The order matters. Threads come first, because one that still runs may hold a DLL in use; the
// DLLs are asked next, and only at the end does COM get to unload them. Each wait has the full
// grace to itself, so a failing test can take several times as long.
LeftoverCheck::~LeftoverCheck()
{
    const auto isOld = [this](const auto& thread) { return m_threads.contains(thread.first); };
    const auto noNewThread = [&] { return std::ranges::all_of(OwnThreads(), isOld); };
    EXPECT_TRUE(testbench::PumpUntil(noNewThread, m_grace))
        << "A thread is left: " << testing::PrintToString(OwnThreads());
    for (const std::wstring& dll : m_dlls)
        EXPECT_TRUE(testbench::PumpUntil([&] { return CanUnload(dll); }, m_grace)) << dll << " is still in use";
    // A subset is enough: windows that were there before may have closed meanwhile.
    EXPECT_THAT(OwnWindows(), testing::IsSubsetOf(m_windows)) << "A window is left";
    EXPECT_EQ(RevokeEntriesSince(m_firstCookie), 0U) << "Entries of the global interface table are left";

    // The delay of zero asks COM to unload unused DLLs now; by default it may keep them for some
    // minutes, and the check below would fail.
    CoFreeUnusedLibrariesEx(0, 0);
    for (const std::wstring& dll : m_dlls)
        EXPECT_EQ(GetModuleHandleW(dll.c_str()), nullptr) << dll << " stays loaded";
}
