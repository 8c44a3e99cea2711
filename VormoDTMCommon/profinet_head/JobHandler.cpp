#include "VormoDTMCommon/profinet_head/JobHandler.h"

#include "VormoDTMCommon/family/HartJobs.h"
#include "VormoDTMCommon/family/JobOutcome.h"

namespace profinet_head {
namespace {

constexpr std::uint8_t PollingAddress[] = {0};

template <class Job>
using Driven = CDrivenJob<Job, HartOverEthernetDriver>;

// None when the way to the instrument failed; an empty reply when the head answered without one.
std::optional<Bytes> Exchange(HartOverEthernetDriver& driver, const ChannelAddress& channel, std::uint8_t command,
                              ByteSpan data = {})
{
    const bool useLongAddress = command != HartIdentifyCommand && channel.preambleCount != 0;
    const std::optional<Bytes> frame =
        BuildHartRequest(useLongAddress ? ByteSpan(channel.longAddress) : PollingAddress, command, data);
    return frame ? driver.Transact(channel, *frame) : Bytes();
}

std::optional<HartReply> SendCommand(HartOverEthernetDriver& driver, const ChannelAddress& channel,
                                     std::uint8_t command, ByteSpan data = {})
{
    return ParseHartReply(Exchange(driver, channel, command, data).value_or(Bytes()));
}

void TraceScan(const IJobEnvironment& environment, const CLocation& location, const std::wstring& opening,
               const ChannelAddress& channel)
{
    GetLogger().Log(LogLevel::Trace, environment.GetTag(), location,
                    opening + L" RACK=" + std::to_wstring(channel.rack) + L" and SLOT=" +
                        std::to_wstring(channel.slot));
}

class CCommJobConnect final : public Driven<CHartJobConnect> {
    using CDrivenJob::CDrivenJob;

    std::optional<HartIdentity> Identify(const ChannelAddress& channel) override
    {
        return ParseHartIdentity(SendCommand(Driver(), channel, HartIdentifyCommand));
    }
};

class CCommJobTransaction final : public Driven<CHartJobTransaction> {
    using CDrivenJob::CDrivenJob;

    HartReply Exchange(const ChannelAddress& channel, std::uint8_t command, ByteSpan data) override
    {
        std::optional<HartReply> reply = SendCommand(Driver(), channel, command, data);
        if (!reply)
            ThrowCommunicationError("CCommJobTransaction::DoExecute", CommunicationError::UnknownError,
                                    GetEnvironment());
        return std::move(*reply);
    }
};

class CCommJobScan final : public Driven<CHartJobScan> {
    using CDrivenJob::CDrivenJob;

    bool TestConnection(const ChannelAddress& channel) override
    {
        TraceScan(GetEnvironment(), "CCommJobScan::DoExecute", L"############### CCommJobScan::DoExecute", channel);
        return Driver().Execute();
    }

    // A channel without an instrument is no device; a scan that lost its way to the instrument has failed.
    std::optional<HartIdentity> Identify(const ChannelAddress& channel) override
    {
        const std::optional<Bytes> reply = Exchange(Driver(), channel, HartIdentifyCommand);
        if (!reply)
            ThrowCommunicationError("CCommJobScan::DoExecute", CommunicationError::NoConnection, GetEnvironment());
        return ParseHartIdentity(ParseHartReply(*reply));
    }
};

} // namespace

CJobHandler::~CJobHandler()
{
    LogErrors(L"", "", [this] { Stop(); });
}

std::shared_ptr<IJob> CJobHandler::CreateConnectJob(IFdtCommunicationEvents& requester, const std::wstring& invokeId,
                                                    const std::wstring& request, const std::wstring&,
                                                    ChannelContext* context)
{
    return std::make_shared<CCommJobConnect>(m_driver, *this, requester, invokeId, request, AddressOf(context));
}

std::shared_ptr<IJob> CJobHandler::CreateDisconnectJob(const std::wstring& invokeId, const std::wstring& request,
                                                       ChannelContext*)
{
    return std::make_shared<CHartJobDisconnect>(*this, invokeId, request);
}

std::shared_ptr<IJob> CJobHandler::CreateTransactionJob(const std::wstring& invokeId, const std::wstring& request,
                                                        ChannelContext* context)
{
    return std::make_shared<CCommJobTransaction>(m_driver, *this, invokeId, request, AddressOf(context));
}

std::shared_ptr<IJob> CJobHandler::CreateScanJob(const std::wstring& invokeId, const std::wstring& request,
                                                 ChannelContext* context)
{
    TraceScan(*this, "CCommJobScan::Initialize", L"CCommJobScan::Initialize for", AddressOf(context));
    return std::make_shared<CCommJobScan>(m_driver, *this, m_notification, invokeId, request, AddressOf(context));
}

// The head is Online exactly while a child holds a connection: a connect under way holds none until it has succeeded,
// and the decision after it comes before its answer. Each exchange makes its own way to the instrument, and a scan
// needs no state. An abort takes the head straight back, a release through GoingOffline.
void CJobHandler::SettleState(const WayFacts& facts)
{
    IDTMStatus& status = GetDTMStatus();
    if (facts.listed)
        GoOnline(status);
    else if (facts.ending != Ending::Abort)
        GoOffline(status);
    else if (IsCommunicationState(status.GetState()))
        status.SetState(DtmState::CommunicationSet);
}

} // namespace profinet_head
