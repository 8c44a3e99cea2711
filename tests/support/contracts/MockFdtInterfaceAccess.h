/*
 * Hands out, through GoogleMock, the interface pointers that a test chooses. Without an action a
 * getter returns a default-constructed pointer, so a test sets up the ones its code goes on to
 * use.
 */
#pragma once

#include "dtmbaselibrary/contracts/IFdtInterfaceAccess.h"

#include <gmock/gmock.h>

class MockFdtInterfaceAccess : public IFdtInterfaceAccess {
public:
    MOCK_METHOD(com::Ptr<IFdtCommunication>, GetCommunication, (), (override));
    MOCK_METHOD(com::Ptr<IFdtContainer>, GetContainer, (), (override));
    MOCK_METHOD(com::Ptr<IDtmEvents>, GetDtmEvents, (), (override));
    MOCK_METHOD(com::Ptr<IDtmEvents2>, GetDtmEvents2, (), (override));
    MOCK_METHOD(com::Ptr<IScanResponseEvents>, GetScanResponseEvents, (), (override));
    MOCK_METHOD(com::Ptr<IDtmAuditTrailEvents>, GetDtmAuditTrailEvents, (), (override));
};
