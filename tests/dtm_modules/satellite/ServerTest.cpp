/*
 * Loads the satellite DLL from the build folder and calls its exported COM entry points by name.
 * One test compares the registry keys before and after registering and unregistering; the other
 * asks whether the server may be unloaded while an object of its own is still held. The fixture
 * keeps the module loaded for the length of each test.
 */
#include "platform/com/Automation.h"
#include "platform/com/Registry.h"
#include "platform/idl/TypeLibraries.h"
#include "tests/support/Folders.h"
#include "tests/support/PrivateClassesRoot.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class SatelliteServer : public testing::Test {
protected:
    ~SatelliteServer() override { FreeLibrary(m_module); }

    HRESULT CallExport(const char* name) const
    {
        // An export that isn't found gives E_NOTIMPL, so a test fails on its comparison instead of
        // calling through null.
        const auto address = reinterpret_cast<void*>(GetProcAddress(m_module, name));
        return address ? reinterpret_cast<HRESULT(WINAPI*)()>(address)() : E_NOTIMPL;
    }

private:
    HMODULE m_module = LoadLibraryW((BuildFolder() / "bin" / "quorVEXSatellite_01.dll").c_str());
};

template <typename Interface>
std::wstring Id()
{
    return com::ToString(__uuidof(Interface));
}

TEST_F(SatelliteServer, RegistersItsOwnInterfacesAndLeavesThoseOfFdtAlone)
{
    const PrivateClassesRoot root;
    // This key stands for an interface registered by someone else: registering must add nothing
    // below it, and unregistering must leave it in place.
    const com::RegistryEntry ofTheFrame[] = {{L"Interface\\" + Id<IDtmActiveXControl>()}};
    com::WriteRegistryEntries(ofTheFrame);

    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    EXPECT_THAT(root.KeysBelow(L"Interface"),
                UnorderedElementsAre(Id<IDtmActiveXControl>(), Id<IDTMBaseServices>(), Id<ILinkedDTMList>(),
                                     Id<IChannelConfiguration>(), Id<IUpdateUI>(), Id<IChannelDictionaryEdit>()));
    EXPECT_THAT(root.KeysBelow(ofTheFrame[0].key.c_str()), IsEmpty());
    EXPECT_THAT(root.KeysBelow(L"TypeLib"), ElementsAre(L"{DD211953-899F-40E4-AD06-8E63E0C6F43E}"));
    EXPECT_THAT(root.KeysBelow(L"CLSID"), ElementsAre(L"{1F876E6A-6836-4A46-A725-71C7CC9E8772}"));

    ASSERT_EQ(CallExport("DllUnregisterServer"), S_OK);
    EXPECT_THAT(root.KeysBelow(L"Interface"), ElementsAre(Id<IDtmActiveXControl>()));
    EXPECT_THAT(root.KeysBelow(L"TypeLib"), IsEmpty());
    EXPECT_THAT(root.KeysBelow(L"CLSID"), IsEmpty());
}

TEST_F(SatelliteServer, StaysLoadedWhileAnEnumeratorOutlivesItsDictionary)
{
    com::Ptr<IUnknown> enumerator;
    // The dictionary is held by a temporary that is released at the end of this statement, so
    // afterwards the enumerator alone keeps the module in use.
    com::CreateInstance<IChannelDictionaryLookup>(CLSID_ChannelDictionary)->get__NewEnum(enumerator.GetAddressOf());
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);

    enumerator.Reset();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

} // namespace
