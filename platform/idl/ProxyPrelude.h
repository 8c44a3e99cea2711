#pragma once

// Included ahead of widl's proxy code, which is C: MinGW-w64 10 declares these for C++ only.

#include <guiddef.h>

struct IUnknown;
long __stdcall IUnknown_QueryInterface_Proxy(struct IUnknown* self, const IID* iid, void** result);
unsigned long __stdcall IUnknown_AddRef_Proxy(struct IUnknown* self);
unsigned long __stdcall IUnknown_Release_Proxy(struct IUnknown* self);
