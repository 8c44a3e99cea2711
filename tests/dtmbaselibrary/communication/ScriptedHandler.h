#pragma once

#include "dtmbaselibrary/communication/JobHandlerBase.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/documents/SchemaVersion.h"
#include "dtmbaselibrary/foundation/Guarded.h"

#include <functional>

// A job handler for a HART device that answers every request at once, unless its script throws or waits.
// It refuses a disconnect whose request has an attribute "unreadable", once the request has been taken.
class ScriptedHandler : public CJobHandlerBase {
public:
    // Runs on the execute worker. The reference is empty for a scan.
    using Script = std::function<void(const std::wstring& reference)>;

    static constexpr wchar_t ScanResult[] = L"<TopologyScan><Found/></TopologyScan>";

    ScriptedHandler(IDTMStatus& status, IDTMNotification& notification)
        : CJobHandlerBase(status), m_notification(notification)
    {}
    ~ScriptedHandler() override { Stop(); }

    Threading::CGuarded<Script> beforeAnswer;
    Threading::CGuarded<Script> afterAnswer;
    SchemaVersion fdtVersion;
    std::atomic<int> executed = 0;
    std::atomic<int> aborted = 0;

private:
    class ConnectJob;
    class DisconnectJob;
    class TransactionJob;
    class ScanJob;

    std::shared_ptr<IJob> CreateConnectJob(IFdtCommunicationEvents& requester, const std::wstring& invokeId,
                                           const std::wstring&, const std::wstring&, ChannelContext*) override;
    std::shared_ptr<IJob> CreateDisconnectJob(const std::wstring& invokeId, const std::wstring& request,
                                              ChannelContext*) override;
    std::shared_ptr<IJob> CreateTransactionJob(const std::wstring& invokeId, const std::wstring& request,
                                               ChannelContext*) override;
    std::shared_ptr<IJob> CreateScanJob(const std::wstring& invokeId, const std::wstring& request,
                                        ChannelContext*) override;
    void OnAbortConnection() override { ++aborted; }

    void Play(const std::wstring& reference, const std::function<void()>& answer);

    IDTMNotification& m_notification;
};
