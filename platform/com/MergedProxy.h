#pragma once

#include "platform/com/Server.h"

// Defined by the generated marshalling code, so only a DLL that has it may include this header.
extern "C" {
extern HINSTANCE hProxyDll;
HRESULT WINAPI PrxDllGetClassObject(const CLSID& classId, const IID& id, void** result);
HRESULT WINAPI PrxDllCanUnloadNow();
HRESULT WINAPI PrxDllRegisterServer();
HRESULT WINAPI PrxDllUnregisterServer();
}

namespace com {

inline Proxy MergedProxy()
{
    hProxyDll = ModuleHandle();
    return {PrxDllGetClassObject, PrxDllCanUnloadNow, PrxDllRegisterServer, PrxDllUnregisterServer};
}

} // namespace com
