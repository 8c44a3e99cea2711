#include "platform/com/Module.h"

#include <atomic>

extern "C" IMAGE_DOS_HEADER __ImageBase; // NOLINT(bugprone-reserved-identifier): the linker's name

namespace com {
namespace {

std::atomic<long> moduleLocks;

} // namespace

HMODULE ModuleHandle()
{
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

std::wstring ModulePath(HMODULE module)
{
    for (DWORD capacity = MAX_PATH;; capacity *= 2) {
        std::wstring path(capacity, L'\0');
        const DWORD length = GetModuleFileNameW(module, path.data(), capacity);
        if (length < capacity)
            return path.substr(0, length);
    }
}

void LockModule()
{
    ++moduleLocks;
}

void UnlockModule()
{
    --moduleLocks;
}

bool IsModuleLocked()
{
    return moduleLocks > 0;
}

} // namespace com
