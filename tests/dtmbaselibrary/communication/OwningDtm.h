/*
 * Provides what a CChannel needs around it in a test, without a complete DTM. OwningDtm keeps the
 * mocks and the persistence manager together and makes channels that refer to them, and
 * MockChannelCallback stands in for the code that a channel consults about parameters and
 * children. A channel learns of its owner through a weak pointer, so an OwningDtm has to be held
 * by a shared_ptr before it makes one.
 */
#pragma once

#include "dtmbaselibrary/communication/Channel.h"
#include "dtmbaselibrary/communication/DTMProxy.h"
#include "dtmbaselibrary/communication/DtmDeviceList.h"
#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/documents/ProtocolIds.h"
#include "dtmbaselibrary/persistence/PersistenceManager.h"
#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/contracts/MockContainerServices.h"
#include "tests/support/contracts/MockDTMNotification.h"

// As much of a DTM as its channels need. The frame grants it every lock.
struct OwningDtm : std::enable_shared_from_this<OwningDtm> {
    OwningDtm()
    {
        persistence.SetCollaborators({status, notification, container, deviceType, [] {}}, device);
        // Left to its defaults, the mock would answer false and no lock would be granted.
        ON_CALL(container, LockDataSet).WillByDefault(testing::Return(true));
        ON_CALL(container, UnlockDataSet).WillByDefault(testing::Return(true));
    }

    // Without id and protocol.
    com::Ptr<CChannel> BareChannel(const ChannelData& data = {})
    {
        // On an object that no shared_ptr holds, weak_from_this gives an empty pointer and doesn't
        // throw, so the channel would silently have no owner.
        return com::Make<CChannel>(ChannelOwner{weak_from_this(), status, notification, container, persistence}, data);
    }

    com::Ptr<CChannel> HartChannel(const ChannelData& data = {})
    {
        com::Ptr<CChannel> channel = BareChannel(data);
        channel->SetChannelId(com::Bstr(L"Slot 1"));
        channel->AddSupportedProtocol(com::Bstr(ProtocolId::Hart), com::Bstr(L"HART"));
        return channel;
    }

    FakeDTMStatus status;
    testing::NiceMock<MockDTMNotification> notification;
    testing::NiceMock<MockContainerServices> container;
    CDeviceType deviceType;
    IDTMBaseCallback device;
    // Declared last, so that it is destroyed before the collaborators that the constructor gave
    // it.
    CPersistenceManager persistence;
};

// A channel has several interfaces, and so several IUnknowns.
inline IFdtChannel* Face(const com::Ptr<CChannel>& channel)
{
    return channel.Get();
}

// Without an action set by the test, the two bool methods return false and QueryChannelParameters
// returns an empty string. A test that needs parameters accepted or a child approved has to say
// so.
class MockChannelCallback : public CChannelCallbackBase {
public:
    MOCK_METHOD(std::wstring, QueryChannelParameters, (const std::wstring&, const std::wstring&), (override));
    MOCK_METHOD(bool, AcceptChannelParameters, (const std::wstring&, const std::wstring&, const std::wstring&),
                (override));
    MOCK_METHOD(void, OnChildChanged, (const std::wstring&, CDTMProxy&, ChildChange), (override));
    MOCK_METHOD(bool, ValidateChild, (const std::wstring&, CDTMProxy&, ChildChange), (override));
    MOCK_METHOD(void, AssignChildrenAddresses, (const std::wstring&, CDtmDeviceList&), (override));
};
