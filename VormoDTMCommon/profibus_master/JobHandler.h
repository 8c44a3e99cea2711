#pragma once

#include "VormoDTMCommon/profibus_master/ProfibusOverEthernetDriver.h"
#include "dtmbaselibrary/communication/JobHandlerBase.h"

#include <atomic>

namespace profibus_master {

// Makes the jobs that serve a child's DPV1 requests. The master doesn't scan.
class CJobHandler final : public CJobHandlerBase {
public:
    CJobHandler(IDTMStatus& status, ProfibusOverEthernetDriver& driver) : CJobHandlerBase(status), m_driver(driver) {}
    ~CJobHandler() override;

    // As Stop, but a transaction under way ends with its current exchange, not after all its attempts. Stop alone
    // would wait for those attempts.
    void StopAfterExchange(NotifyRequesters notify);

private:
    std::shared_ptr<IJob> CreateConnectJob(IFdtCommunicationEvents& requester, const std::wstring& invokeId,
                                           const std::wstring& request, const std::wstring& protocolId,
                                           ChannelContext* context) override;
    std::shared_ptr<IJob> CreateDisconnectJob(const std::wstring& invokeId, const std::wstring& request,
                                              ChannelContext* context) override;
    std::shared_ptr<IJob> CreateTransactionJob(const std::wstring& invokeId, const std::wstring& request,
                                               ChannelContext* context) override;
    void SettleState(const WayFacts& facts) override;

    ProfibusOverEthernetDriver& m_driver;
    // From a stop until the workers have ended; the execute worker reads it.
    std::atomic<bool> m_stopping = false;
};

} // namespace profibus_master
