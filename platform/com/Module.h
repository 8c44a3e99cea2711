#pragma once

#include <windows.h>

#include <string>

namespace com {

// The DLL or program that this code is linked into.
HMODULE ModuleHandle();
std::wstring ModulePath(HMODULE module = ModuleHandle());

void LockModule();
void UnlockModule();
bool IsModuleLocked();

// Keeps DllCanUnloadNow at S_FALSE. Every COM object, window and thread of ours holds one.
class ModuleLock {
public:
    ModuleLock() { LockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { UnlockModule(); }
};

} // namespace com
