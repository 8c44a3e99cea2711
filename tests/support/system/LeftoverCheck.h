#pragma once

#include <windows.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

// Fails the test unless, when this object dies, the named DLLs can be unloaded and are, and no thread, window or entry
// of the global interface table has been left behind. Make it the first member of a fixture, before the frame.
class LeftoverCheck {
public:
    // File names, such as "Ketlar.dll". The grace is for a detached thread that is still on its way out.
    explicit LeftoverCheck(std::vector<std::wstring> dlls, std::chrono::milliseconds grace = std::chrono::seconds(5));
    LeftoverCheck(const LeftoverCheck&) = delete;
    LeftoverCheck& operator=(const LeftoverCheck&) = delete;
    ~LeftoverCheck();

private:
    std::vector<std::wstring> m_dlls;
    std::chrono::milliseconds m_grace;
    std::map<DWORD, std::string> m_threads; // each with the module in which it started
    std::set<HWND> m_windows;
    DWORD m_firstCookie;
};

// What the DLL's DllCanUnloadNow says; true when it isn't loaded.
bool CanUnload(const std::wstring& dll);
