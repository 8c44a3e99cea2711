#include "VormoDTMCommon/family/JobOutcome.h"

#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"

namespace {

void Advance(IDTMStatus& status, DtmState from, DtmState to)
{
    if (status.GetState() == from)
        status.SetState(to);
}

} // namespace

void GoOnline(IDTMStatus& status)
{
    Advance(status, DtmState::CommunicationSet, DtmState::GoingOnline);
    Advance(status, DtmState::GoingOnline, DtmState::Online);
}

void GoOffline(IDTMStatus& status)
{
    Advance(status, DtmState::Online, DtmState::GoingOffline);
    Advance(status, DtmState::GoingOffline, DtmState::CommunicationSet);
}

void ThrowCommunicationError(const CLocation& location, CommunicationError error, const IJobEnvironment& environment)
{
    throw CBaseException(location, ErrorCode::FdtCommunicationError,
                         CreateCommunicationErrorXML(error, environment.GetTag()));
}
