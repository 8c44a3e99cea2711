/*
 * Exposes the entry points through which COM and regsvr32 drive the server; each passes the server
 * description on inside com::Guard, so that exceptions stay within the module.
 */
#include "platform/com/Server.h"

STDAPI DllGetClassObject(const CLSID& classId, const IID& id, void** result)
{
    return com::Guard([&] { return com::GetClassObject(com::GetServer(), classId, id, result); });
}

STDAPI DllCanUnloadNow()
{
    return com::Guard([] { return com::CanUnloadNow(com::GetServer()); });
}

STDAPI DllRegisterServer()
{
    return com::Guard([] { return com::RegisterServer(com::GetServer()); });
}

STDAPI DllUnregisterServer()
{
    return com::Guard([] { return com::UnregisterServer(com::GetServer()); });
}
