/*
 * Lets a test stand in for the container through GoogleMock, so that expectations decide what the
 * code under test gets back and check what it asks for. A call without an action of its own
 * returns the default of its type: false, an empty text or list, or a default-constructed pointer.
 */
#pragma once

#include "dtmbaselibrary/contracts/IContainerServices.h"

#include <gmock/gmock.h>

class MockContainerServices : public IContainerServices {
public:
    MOCK_METHOD(com::Ptr<IFdtContainer>, GetContainerGIT, (), (override));
    MOCK_METHOD(bool, OpenActiveXRequest, (const std::wstring& functionCall), (override));
    /* With no action set this answers false, as the other bool methods do, so a test that needs
       the request to succeed has to say so with WillOnce or ON_CALL. */
    MOCK_METHOD(bool, CloseActiveXRequest, (const std::wstring& invokeId, Delivery delivery), (override));
    MOCK_METHOD(std::wstring, UserDialog, (const std::wstring& document), (override));
    MOCK_METHOD(bool, LockDataSet, (), (override));
    MOCK_METHOD(bool, UnlockDataSet, (), (override));
    MOCK_METHOD(com::Ptr<IDtm>, GetDTMForSystemTag, (const std::wstring& systemTag), (override));
    MOCK_METHOD(bool, ReleaseDTMForSystemTag, (const std::wstring& systemTag), (override));
    MOCK_METHOD(bool, IsProtocolRequired, (const std::wstring& childSystemTag, const std::wstring& protocolId),
                (override));
    MOCK_METHOD(std::vector<std::wstring>, GetLinkedDTMs,
                (const std::wstring& systemTag, const std::wstring& protocolId), (override));
    MOCK_METHOD(std::vector<std::wstring>, GetChildren, (const std::wstring& channelName), (override));
    MOCK_METHOD(void, DeleteChild, (const std::wstring& channelName, const std::wstring& child), (override));
    MOCK_METHOD(std::wstring, CreateChild, (const std::wstring& channelName, const std::wstring& child), (override));
};
