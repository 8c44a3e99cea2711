#include "tests/support/devices/InProcessDtm.h"

#include "dtmbaselibrary/core/DTMCore.h"
#include "platform/com/Server.h"

// The COM object of a DTM asks for the id of its own interface, which these tests don't use.
const com::Server& com::GetServer()
{
    static const Server server{};
    return server;
}

com::Ptr<IUnknown> CreateInProcessDtm(std::shared_ptr<CDTMBase> device)
{
    return CreateDTMCore(nullptr, std::move(device));
}
