#pragma once

#include "VormoDTMCommon/profinet_head/HartOverEthernetDriver.h"
#include "dtmbaselibrary/communication/JobHandlerBase.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"

namespace profinet_head {

// Makes the jobs that reach an instrument over Ethernet.
class CJobHandler final : public CJobHandlerBase {
public:
    CJobHandler(IDTMStatus& status, IDTMNotification& notification, HartOverEthernetDriver& driver)
        : CJobHandlerBase(status), m_notification(notification), m_driver(driver)
    {}
    ~CJobHandler() override;

private:
    std::shared_ptr<IJob> CreateConnectJob(IFdtCommunicationEvents& requester, const std::wstring& invokeId,
                                           const std::wstring& request, const std::wstring& protocolId,
                                           ChannelContext* context) override;
    std::shared_ptr<IJob> CreateDisconnectJob(const std::wstring& invokeId, const std::wstring& request,
                                              ChannelContext* context) override;
    std::shared_ptr<IJob> CreateTransactionJob(const std::wstring& invokeId, const std::wstring& request,
                                               ChannelContext* context) override;
    std::shared_ptr<IJob> CreateScanJob(const std::wstring& invokeId, const std::wstring& request,
                                        ChannelContext* context) override;
    void SettleState(const WayFacts& facts) override;

    IDTMNotification& m_notification;
    HartOverEthernetDriver& m_driver;
};

} // namespace profinet_head
