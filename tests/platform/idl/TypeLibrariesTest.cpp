#include "platform/idl/TypeLibraries.h"

#include "platform/com/Automation.h"
#include "platform/com/TypeLibraryHold.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace {

GUID IdOf(ITypeInfo& type)
{
    TYPEATTR* attributes = nullptr;
    com::Check(type.GetTypeAttr(&attributes));
    const GUID id = attributes->guid;
    type.ReleaseTypeAttr(attributes);
    return id;
}

std::vector<IID> InterfacesOf(const com::TypeLibraryId& id)
{
    com::Ptr<ITypeLib> library;
    com::Check(LoadRegTypeLib(id.id, id.major, id.minor, LOCALE_NEUTRAL, library.GetAddressOf()));
    std::vector<IID> interfaces;
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        TYPEKIND kind{};
        com::Ptr<ITypeInfo> type;
        com::Check(library->GetTypeInfoType(index, &kind));
        com::Check(library->GetTypeInfo(index, type.GetAddressOf()));
        if (kind != TKIND_COCLASS)
            interfaces.push_back(IdOf(*type.Get()));
    }
    return interfaces;
}

// How many references to a registered library others hold.
ULONG HoldersOf(const com::TypeLibraryId& id)
{
    com::Ptr<ITypeLib> library;
    com::Check(LoadRegTypeLib(id.id, id.major, id.minor, LOCALE_NEUTRAL, library.GetAddressOf()));
    library->AddRef();
    return library->Release() - 1;
}

// Building a proxy resolves every argument type of every method, also those from another library.
HRESULT BuildProxy(const IID& id)
{
    return com::Guard([&] {
        CLSID factoryId;
        com::Ptr<IPSFactoryBuffer> factory;
        com::Check(CoGetPSClsid(id, &factoryId));
        com::Check(CoGetClassObject(factoryId, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(factory.GetAddressOf())));
        com::Ptr<IRpcProxyBuffer> proxy;
        com::Ptr<IUnknown> face;
        return factory->CreateProxy(nullptr, id, proxy.GetAddressOf(), reinterpret_cast<void**>(face.GetAddressOf()));
    });
}

TEST(TypeLibraries, EveryInterfaceCanCrossApartments)
{
    for (const com::TypeLibraryId& library : {FdtLibrary, CompanionLibrary}) {
        const std::vector<IID> interfaces = InterfacesOf(library);
        ASSERT_FALSE(interfaces.empty());
        for (const IID& id : interfaces)
            EXPECT_EQ(BuildProxy(id), S_OK) << testing::PrintToString(com::ToString(id));
    }
}

// In this ABI a pointer to a virtual method starts with the method's offset in the table, plus one.
template <typename Method>
size_t SlotOf(Method method)
{
    size_t offset = 0;
    std::memcpy(&offset, &method, sizeof offset);
    return offset / sizeof(void*);
}

// Both sides of every other test are built from the same header, so only this one notices a lost placeholder.
TEST(TypeLibraries, MethodsBehindReservedSlotsStayInPlace)
{
    EXPECT_EQ(SlotOf(&IDtmEvents::OnPrint), 15U);
    EXPECT_EQ(SlotOf(&IDtmEvents::OnOnlineStateChanged), 17U);
    EXPECT_EQ(SlotOf(&IDtmEvents::OnScanResponse), 21U);
    EXPECT_EQ(SlotOf(&IExplorerViewEvents::OnExplorerViewB), 10U);
    EXPECT_EQ(SlotOf(&IFdtTopology::GetChildNodes), 8U);
    EXPECT_EQ(SlotOf(&IFdtTopology::ReleaseDTMForSystemTag), 14U);
    EXPECT_EQ(SlotOf(&IDTMUIServices::LookUpText), 10U);
    EXPECT_EQ(SlotOf(&IDTMUIServices::GetStatusDocument), 14U);
}

// What the marshaller loads is the library that the hold keeps: one object for each registered library.
TEST(TypeLibraries, AHoldKeepsTheLibrariesThatTheMarshallerLoadsAndSkipsUnregisteredOnes)
{
    const auto count = [](ITypeLib& library) {
        library.AddRef();
        return library.Release();
    };
    std::vector<com::Ptr<ITypeLib>> loaded;
    for (const com::TypeLibraryId& id : {FdtLibrary, CompanionLibrary}) {
        com::Check(LoadRegTypeLib(id.id, id.major, id.minor, LOCALE_NEUTRAL, loaded.emplace_back().GetAddressOf()));
        const ULONG unheld = count(*loaded.back().Get());
        {
            const com::TypeLibraryHold hold({id, {GUID{1}, 1, 0}});
            EXPECT_EQ(count(*loaded.back().Get()), unheld + 1);
        }
        EXPECT_EQ(count(*loaded.back().Get()), unheld);
    }
}

// The DTM objects that a test builds itself pass these interfaces between threads as a DLL's objects do, so the test
// program holds the libraries through all its tests. (The companion library, once it has used the FDT library, holds
// that one too.)
TEST(TypeLibraries, ATestProgramHoldsThemThroughItsTests)
{
    for (const com::TypeLibraryId& id : {FdtLibrary, CompanionLibrary})
        EXPECT_GE(HoldersOf(id), 1U);
}

// From its first object until it is unloaded, also when that object is gone.
TEST(TypeLibraries, ADtmDllHoldsThemFromItsFirstObject)
{
    ASSERT_EQ(GetModuleHandleW(L"TestDevice.dll"), nullptr);
    const ULONG fdt = HoldersOf(FdtLibrary), companion = HoldersOf(CompanionLibrary);
    CLSID classId{};
    com::Check(CLSIDFromProgID(L"TestDevice.DTMCore", &classId));
    com::CreateInstance<IUnknown>(classId, CLSCTX_INPROC_SERVER);
    ASSERT_NE(GetModuleHandleW(L"TestDevice.dll"), nullptr);
    EXPECT_EQ(HoldersOf(FdtLibrary), fdt + 1);
    EXPECT_EQ(HoldersOf(CompanionLibrary), companion + 1);
}

} // namespace
