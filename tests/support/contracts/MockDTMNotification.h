/*
 * Records through GoogleMock which notifications the code under test sends, with their arguments
 * and, if a test asks for it, their order. Most methods return nothing, so a test needs just an
 * expectation for them; those that return bool answer false until an action is set.
 */
#pragma once

#include "dtmbaselibrary/contracts/IDTMNotification.h"

#include <gmock/gmock.h>

class MockDTMNotification : public IDTMNotification {
public:
    MOCK_METHOD(void, SignalParameterChanged, (), (override));
    /* The default answer is false, so a test of the path after an accepted request must return
       true itself. */
    MOCK_METHOD(bool, SignalSaveRequest, (), (override));
    MOCK_METHOD(void, SignalFunctionChanged, (), (override));
    MOCK_METHOD(void, SignalFunctionFinished, (const std::wstring& invokeId, bool success), (override));
    /* The spelling has to match the interface: with override, a corrected name here alone would no
       longer compile. */
    MOCK_METHOD(void, SingalApplicationClosed, (const std::wstring& invokeId), (override));
    MOCK_METHOD(void, SignalPreparedToRelease, (), (override));
    MOCK_METHOD(void, SignalScanResponse, (const std::wstring& invokeId, const std::wstring& response), (override));
    MOCK_METHOD(void, SignalError, (const std::wstring& message), (override));
    MOCK_METHOD(void, SignalOnlineStateChanged, (bool online), (override));
    MOCK_METHOD(void, SignalPreparedToReleaseCommunication, (), (override));
    MOCK_METHOD(void, SignalProgress, (const std::wstring& title, long percent, bool show), (override));
    MOCK_METHOD(void, SignalUploadFinished, (const std::wstring& invokeId, bool success), (override));
    MOCK_METHOD(void, SignalDownloadFinished, (const std::wstring& invokeId, bool success), (override));
    MOCK_METHOD(void, SignalPrint, (long functionId, bool checkPrintable), (override));
    MOCK_METHOD(bool, SignalAuditTrailTransaction, (bool start), (override));
    MOCK_METHOD(void, SignalAuditTrailEvent, (const std::wstring& document), (override));
    /* This method and the next two take the same arguments, so the method name alone tells an
       expectation which of them was meant. */
    MOCK_METHOD(void, SignalExplorerViewA, (const std::wstring& first, const std::wstring& second), (override));
    MOCK_METHOD(void, SignalExplorerViewB, (const std::wstring& first, const std::wstring& second), (override));
    MOCK_METHOD(void, SignalExplorerViewC, (const std::wstring& first, const std::wstring& second), (override));
};
