/*
 * Describes the COM server of the channel dictionary, in a table built on the first call; the
 * dictionary can be aggregated by an outer object.
 */
#include "platform/com/Server.h"

#include "dtm_modules/satellite/ChannelDictionary.h"

const com::Server& com::GetServer()
{
    static const Server server{
        .classId = CLSID_ChannelDictionary,
        .displayName = L"ChannelDictionary Class",
        .library = CompanionLibrary,
        .create = [](IUnknown* outer) { return MakeAggregatable<CChannelDictionary>(outer); },
    };
    return server;
}
