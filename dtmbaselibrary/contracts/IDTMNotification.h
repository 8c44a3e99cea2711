#pragma once

#include <string>

// What a DTM tells its frame, in whatever state it is. Any thread that has entered COM may use it.
// A frame that lacks the interface is skipped, and a failure is logged, not thrown.
class IDTMNotification {
public:
    virtual ~IDTMNotification() = default;

    virtual void SignalParameterChanged() = 0;
    // True when the frame accepted.
    virtual bool SignalSaveRequest() = 0;
    virtual void SignalFunctionChanged() = 0;
    virtual void SignalFunctionFinished(const std::wstring& invokeId, bool success) = 0;
    virtual void SingalApplicationClosed(const std::wstring& invokeId) = 0;
    virtual void SignalPreparedToRelease() = 0;
    virtual void SignalScanResponse(const std::wstring& invokeId, const std::wstring& response) = 0;
    virtual void SignalError(const std::wstring& message) = 0;
    virtual void SignalOnlineStateChanged(bool online) = 0;
    virtual void SignalPreparedToReleaseCommunication() = 0;
    virtual void SignalProgress(const std::wstring& title, long percent, bool show) = 0;
    // A success also marks the data set as equal to the device's.
    virtual void SignalUploadFinished(const std::wstring& invokeId, bool success) = 0;
    virtual void SignalDownloadFinished(const std::wstring& invokeId, bool success) = 0;
    // On the frame's thread only, which the functions belong to.
    virtual void SignalPrint(long functionId, bool checkPrintable) = 0;

    // Opens or closes a transaction. True when the frame accepted.
    virtual bool SignalAuditTrailTransaction(bool start) = 0;
    virtual void SignalAuditTrailEvent(const std::wstring& document) = 0;

    // The second text also goes to the DTM's explorer view, if that is open.
    virtual void SignalExplorerViewA(const std::wstring& first, const std::wstring& second) = 0;
    virtual void SignalExplorerViewB(const std::wstring& first, const std::wstring& second) = 0;
    virtual void SignalExplorerViewC(const std::wstring& first, const std::wstring& second) = 0;
};
