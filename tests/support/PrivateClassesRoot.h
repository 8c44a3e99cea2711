#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

// An empty HKEY_CLASSES_ROOT for this process alone, for code that registers itself. The real one serves the test
// programs that run beside it: a registration there would take their classes away while it rewrites them.
class PrivateClassesRoot {
public:
    PrivateClassesRoot()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        RegCreateKeyW(HKEY_CURRENT_USER, m_path.c_str(), &m_key);
        RegOverridePredefKey(HKEY_CLASSES_ROOT, m_key);
    }

    PrivateClassesRoot(const PrivateClassesRoot&) = delete;
    PrivateClassesRoot& operator=(const PrivateClassesRoot&) = delete;

    ~PrivateClassesRoot()
    {
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        RegCloseKey(m_key);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
    }

    // Through the predefined key, which a 32-bit process may have redirected.
    static std::vector<std::wstring> KeysBelow(const wchar_t* path)
    {
        std::vector<std::wstring> names;
        HKEY key = nullptr;
        RegOpenKeyW(HKEY_CLASSES_ROOT, path, &key);
        for (std::array<wchar_t, MAX_PATH> name{};
             RegEnumKeyW(key, names.size(), name.data(), name.size()) == ERROR_SUCCESS;)
            names.emplace_back(name.data());
        RegCloseKey(key);
        return names;
    }

private:
    const std::wstring m_path = L"Software\\PrivateClassesRoot" + std::to_wstring(GetCurrentProcessId());
    HKEY m_key = nullptr;
};
