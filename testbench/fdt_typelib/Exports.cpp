// Registers the stand-in for the FDT type library, as a frame's installer registers the real one. Never install this
// DLL beside a real frame: it would replace the frame's registration with our incomplete one.

#include "platform/com/Server.h"
#include "platform/idl/TypeLibraries.h"

STDAPI DllGetClassObject(const CLSID&, const IID&, void** result)
{
    return com::Return(result, []() -> void* { com::Throw(CLASS_E_CLASSNOTAVAILABLE); });
}

STDAPI DllCanUnloadNow()
{
    return S_OK;
}

STDAPI DllRegisterServer()
{
    return com::Guard(com::RegisterOwnTypeLibrary);
}

STDAPI DllUnregisterServer()
{
    return com::Guard([] { com::UnregisterOwnTypeLibrary(FdtLibrary); });
}
