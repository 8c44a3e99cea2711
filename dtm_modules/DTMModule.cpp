/*
 * Describes the COM server of a DTM module: its class, its ids, the categories to register under
 * and the interfaces to marshal. The create function builds a DTM core around a device object of
 * its own. What differs between devices comes from the identity namespace, to which this code adds
 * only the class id.
 */
#include "DTMIdentity.h"
#include "dtmbaselibrary/core/DTMCore.h"
#include "platform/com/MergedProxy.h"
#include "platform/idl/TypeLibraries.h"

namespace {

// The component categories by which a frame finds its DTMs.
constexpr GUID FdtCategories[] = {
    {0x036D1490, 0x387B, 0x11D4, {0x86, 0xE1, 0x00, 0xE0, 0x98, 0x72, 0x70, 0xB9}},
    {0x036D1494, 0x387B, 0x11D4, {0x86, 0xE1, 0x00, 0xE0, 0x98, 0x72, 0x70, 0xB9}},
};

class CDTMCoreImpl final : public identity::Device {
public:
    CLSID Callback_GetClassID() const override { return CLSID_DTMCore; }
};

} // namespace

const com::Server& com::GetServer()
{
    // Built on the first call and kept until the module goes, so the returned reference stays
    // good.
    static const Server server = {
        .classId = CLSID_DTMCore,
        .progId = identity::ProgId,
        .displayName = L"DTMCore Class",
        .library = {identity::LibraryId, 1, 0},
        .create = [](IUnknown* outer) { return CreateDTMCore(outer, std::make_shared<CDTMCoreImpl>()); },
        .ownInterface = IID_IDTMCore,
        .appId = AppId{identity::LibraryId, identity::AppIdName, identity::AppIdKey},
        .categories = {std::begin(FdtCategories), std::end(FdtCategories)},
        .proxy = MergedProxy(),
        .marshalled = {FdtLibrary, CompanionLibrary},
    };
    return server;
}
