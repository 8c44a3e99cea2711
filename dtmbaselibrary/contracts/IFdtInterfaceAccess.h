#pragma once

#include "platform/com/Ptr.h"
#include "platform/idl/Fdt.h"

// The interfaces of the frame and of the parent's channel; null when there is none.
// Each is valid on the calling thread only, so fetch it for each call and don't keep it.
class IFdtInterfaceAccess {
public:
    virtual ~IFdtInterfaceAccess() = default;

    virtual com::Ptr<IFdtCommunication> GetCommunication() = 0;
    virtual com::Ptr<IFdtContainer> GetContainer() = 0;
    virtual com::Ptr<IDtmEvents> GetDtmEvents() = 0;
    virtual com::Ptr<IDtmEvents2> GetDtmEvents2() = 0;
    virtual com::Ptr<IScanResponseEvents> GetScanResponseEvents() = 0;
    virtual com::Ptr<IDtmAuditTrailEvents> GetDtmAuditTrailEvents() = 0;
};
