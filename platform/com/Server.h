#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Registry.h"

#include <optional>
#include <vector>

namespace com {

struct AppId {
    GUID id;
    std::wstring name;
    std::wstring fileKey;
};

// The entry points of the marshalling code that is merged into a DLL; see MergedProxy.h.
struct Proxy {
    HRESULT(WINAPI* getClassObject)(const CLSID&, const IID&, void**);
    HRESULT(WINAPI* canUnloadNow)();
    HRESULT(WINAPI* registerServer)();
    HRESULT(WINAPI* unregisterServer)();
};

// What an in-process server is: one apartment-threaded class, described by the type library in resource 1.
struct Server {
    CLSID classId;
    std::wstring progId; // version-independent; empty for a class without one
    std::wstring displayName;
    TypeLibraryId library;
    Ptr<IUnknown> (*create)(IUnknown* outer);
    IID ownInterface = {}; // what OwnDual answers
    std::optional<AppId> appId = {};
    std::vector<GUID> categories = {};
    std::vector<RegistryEntry> classEntries = {}; // further entries, with keys relative to the class's key
    std::optional<Proxy> proxy = {};
    // Of the interfaces that its objects pass between threads: held loaded from the first object to the unload.
    std::vector<TypeLibraryId> marshalled = {};
};

// Each DLL defines this once and links platform_com_exports, which serves it through the four functions below.
const Server& GetServer();

HRESULT GetClassObject(const Server& server, const CLSID& classId, const IID& id, void** result) noexcept;
HRESULT CanUnloadNow(const Server& server) noexcept;
HRESULT RegisterServer(const Server& server) noexcept;
HRESULT UnregisterServer(const Server& server) noexcept;

// The type library in resource 1 of this DLL; part of RegisterServer and UnregisterServer.
void RegisterOwnTypeLibrary();
void UnregisterOwnTypeLibrary(const TypeLibraryId& library);

// An entry of an interface list for the class's own dual interface, which has no methods and differs from DLL to DLL.
class OwnDual : public DispatchFace<IDispatch> {
public:
    static bool Answers(const IID& id) { return id == GetServer().ownInterface; }

private:
    Ptr<ITypeInfo> Describe() const final { return LoadTypeInfo(GetServer().library, GetServer().ownInterface); }
};

} // namespace com
