/*
 * Describes the module's COM class to the shared server code: its ids, how an instance is made,
 * and the entries that go with it.
 */
#include "ViewIdentity.h"
#include "parameter_view_gui/activex/ParameterView.h"
#include "parameter_view_gui/activex/ParameterViewResources.h"
#include "platform/com/MergedProxy.h"

const com::Server& com::GetServer()
{
    // Built on the first call. Later calls return the same object, so the reference stays good
    // while the module is loaded.
    static const Server server = {
        .classId = CLSID_ParameterView,
        .progId = identity::ProgId,
        .displayName = L"ParameterView Class",
        .library = {identity::LibraryId, 1, 0},
        .create = [](IUnknown* outer) { return MakeAggregatable<gui::CParameterView>(outer, identity::ControlName); },
        .ownInterface = IID_IParameterView,
        .appId = AppId{identity::LibraryId, identity::AppIdName, identity::AppIdKey},
        .classEntries = ole::ControlEntries(IDB_TOOLBOX),
        .proxy = MergedProxy(),
    };
    return server;
}
