#include "platform/com/Server.h"

#include "platform/com/Automation.h"
#include "platform/com/TypeLibraryHold.h"

namespace com {
namespace {

constexpr SYSKIND OwnSystemKind = sizeof(void*) == sizeof(DWORD) ? SYS_WIN32 : SYS_WIN64;

class ClassFactory final : public ComObject<IClassFactory> {
public:
    explicit ClassFactory(const Server& server) : m_server(server) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, const IID& id, void** result) override
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        if (outer && id != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        return Guard([&] {
            static const TypeLibraryHold marshalled(m_server.marshalled);
            return m_server.create(outer)->QueryInterface(id, result);
        });
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        lock ? LockModule() : UnlockModule();
        return S_OK;
    }

private:
    const Server& m_server;
};

std::vector<RegistryEntry> ClassEntries(const Server& server)
{
    std::vector<RegistryEntry> entries = {
        {L"", L"", server.displayName},
        {L"Programmable"},
        {L"InprocServer32", L"", ModulePath()},
        {L"InprocServer32", L"ThreadingModel", L"Apartment"},
        {L"TypeLib", L"", ToString(server.library.id)},
    };
    if (!server.progId.empty()) {
        entries.push_back({L"ProgID", L"", server.progId + L".1"});
        entries.push_back({L"VersionIndependentProgID", L"", server.progId});
    }
    if (server.appId)
        entries.push_back({L"", L"AppID", ToString(server.appId->id)});
    for (const GUID& category : server.categories)
        entries.push_back({L"Implemented Categories\\" + ToString(category)});
    entries.insert(entries.end(), server.classEntries.begin(), server.classEntries.end());

    for (RegistryEntry& entry : entries)
        entry.key = L"CLSID\\" + ToString(server.classId) + (entry.key.empty() ? L"" : L"\\" + entry.key);
    return entries;
}

std::vector<RegistryEntry> ServerEntries(const Server& server)
{
    std::vector<RegistryEntry> entries = ClassEntries(server);
    if (!server.progId.empty()) {
        for (const std::wstring& progId : {server.progId + L".1", server.progId}) {
            entries.push_back({progId, L"", server.displayName});
            entries.push_back({progId + L"\\CLSID", L"", ToString(server.classId)});
        }
        entries.push_back({server.progId + L"\\CurVer", L"", server.progId + L".1"});
    }
    if (const auto& appId = server.appId) {
        entries.push_back({L"AppID\\" + ToString(appId->id), L"", appId->name});
        entries.push_back({L"AppID\\" + appId->fileKey, L"AppID", ToString(appId->id)});
    }
    return entries;
}

} // namespace

void RegisterOwnTypeLibrary()
{
    std::wstring path = ModulePath();
    Ptr<ITypeLib> library;
    Check(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.GetAddressOf()));
    Check(RegisterTypeLib(library.Get(), path.data(), nullptr));
}

// Unregistering fails for a library that isn't registered, so it is registered first.
void UnregisterOwnTypeLibrary(const TypeLibraryId& library)
{
    RegisterOwnTypeLibrary();
    Check(UnRegisterTypeLib(library.id, library.major, library.minor, LOCALE_NEUTRAL, OwnSystemKind));
}

HRESULT GetClassObject(const Server& server, const CLSID& classId, const IID& id, void** result) noexcept
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (server.proxy && server.proxy->getClassObject(classId, id, result) == S_OK)
        return S_OK;
    if (classId != server.classId)
        return CLASS_E_CLASSNOTAVAILABLE;
    return Guard([&] { return Make<ClassFactory>(server)->QueryInterface(id, result); });
}

HRESULT CanUnloadNow(const Server& server) noexcept
{
    if (const HRESULT answer = server.proxy ? server.proxy->canUnloadNow() : S_OK; answer != S_OK)
        return answer;
    return IsModuleLocked() ? S_FALSE : S_OK;
}

HRESULT RegisterServer(const Server& server) noexcept
{
    return Guard([&] {
        const std::vector<RegistryEntry> entries = ServerEntries(server);
        RemoveRegistryKeys(entries);
        WriteRegistryEntries(entries);
        RegisterOwnTypeLibrary();
        if (server.proxy)
            Check(server.proxy->registerServer());
    });
}

HRESULT UnregisterServer(const Server& server) noexcept
{
    return Guard([&] {
        RemoveRegistryKeys(ServerEntries(server));
        UnregisterOwnTypeLibrary(server.library);
        if (server.proxy) {
            Check(server.proxy->registerServer());
            Check(server.proxy->unregisterServer());
        }
    });
}

} // namespace com
