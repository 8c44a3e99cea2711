#pragma once

#include "VormoDTMCommon/profibus_head/HartOverProfibusDriver.h"
#include "dtmbaselibrary/communication/JobHandlerBase.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"

namespace profibus_head {

// Makes the jobs that reach an instrument through the parent DTM.
class CJobHandler final : public CJobHandlerBase {
public:
    CJobHandler(IDTMStatus& status, IDTMNotification& notification, HartOverProfibusDriver& driver)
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
    bool WayToTheBusStands() const override;
    void SettleState(const WayFacts& facts) override;
    void EndConnectionToTheParent(Ending ending);
    bool TryDisconnect();
    void FollowTheConnectionToTheParent();
    void StepTo(DtmState due);
    DtmState DueState() const;

    IDTMNotification& m_notification;
    HartOverProfibusDriver& m_driver;
};

} // namespace profibus_head
