#include "VormoDTMCommon/profibus_head/JobHandler.h"

#include "VormoDTMCommon/family/HartJobs.h"
#include "VormoDTMCommon/family/JobOutcome.h"

namespace profibus_head {
namespace {

// Polling address 0, asked by the primary master.
constexpr std::uint8_t PollingAddress[] = {0x80};
constexpr int MaximumAttempts = 5;

template <class Job>
using Driven = CDrivenJob<Job, HartOverProfibusDriver>;

std::optional<HartIdentity> IdentifyInstrument(HartOverProfibusDriver& driver, const ChannelAddress& channel)
{
    return ParseHartIdentity(
        driver.SendCommand(channel, BuildHartRequest(PollingAddress, HartIdentifyCommand).value()));
}

class CCommJobConnect final : public Driven<CHartJobConnect> {
    using CDrivenJob::CDrivenJob;

    std::optional<HartIdentity> Identify(const ChannelAddress& channel) override
    {
        return IdentifyInstrument(Driver(), channel);
    }

    // The parent may have aborted right after its last answer.
    bool WayToTheBusStands() const override { return Driver().HoldsConnection(); }
    // The state follows the connection to the parent, which went online when it was made.
    void TakeOnline() override {}
};

class CCommJobTransaction final : public Driven<CHartJobTransaction> {
    using CDrivenJob::CDrivenJob;

    HartReply Exchange(const ChannelAddress& channel, std::uint8_t command, ByteSpan data) override
    {
        const CLocation location = "CCommJobTransaction::DoExecute";
        const std::optional<Bytes> frame = BuildHartRequest(channel.longAddress, command, data);
        if (!frame)
            ThrowCommunicationError(location, CommunicationError::UnknownError, GetEnvironment());

        for (int attempt = 0; attempt < MaximumAttempts; ++attempt) {
            std::optional<HartReply> reply = Driver().SendCommand(channel, *frame);
            StopIfAborted(location);
            if (reply && reply->IsCommandResponse())
                return std::move(*reply);
            Driver().Disconnect();
            Driver().Pause();
        }
        GetEnvironment().OnConnectionClosed(GetCommunicationReference());
        ThrowCommunicationError(location, CommunicationError::NoConnection, GetEnvironment());
    }

    // The requester has gone: its answer would reach nobody.
    void StopIfAborted(const CLocation& location)
    {
        if (!GetEnvironment().GetConnectionList().Contains(GetCommunicationReference()))
            ThrowCommunicationError(location, CommunicationError::Abort, GetEnvironment());
    }
};

class CCommJobScan final : public Driven<CHartJobScan> {
    using CDrivenJob::CDrivenJob;

    bool TestConnection(const ChannelAddress&) override { return Driver().TestConnection(); }

    // An instrument that doesn't answer is no device; a scan that lost its way to the bus has failed. Once the head
    // has answered, the connection to the parent may end: the answer stands.
    std::optional<HartIdentity> Identify(const ChannelAddress& channel) override
    {
        std::optional<HartIdentity> instrument = IdentifyInstrument(Driver(), channel);
        if (!instrument && Driver().LostTheWay())
            ThrowCommunicationError("CCommJobScan::DoExecute", CommunicationError::NoConnection, GetEnvironment());
        return instrument;
    }
};

} // namespace

// A job may be waiting for the parent, which only the driver's end gets it out of.
CJobHandler::~CJobHandler()
{
    LogErrors(L"", "", [this] { m_driver.Terminate(); });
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
    GetLogger().Log(LogLevel::Trace, GetTag(), "CJobHandler::CreateScanJob", L"Scan created!");
    return std::make_shared<CCommJobScan>(m_driver, *this, m_notification, invokeId, request, AddressOf(context));
}

// The connection to the parent ends with the last child that holds one, and with the connect or scan that needed it,
// whatever became of the job or of the parent's answer. Only the execute worker may disconnect: a job may be waiting
// for the parent on a connection that nobody holds any more, so an abort, or a decision after a job that an abort's
// thread makes, can't wait for it.
// The DTM's state follows the connection to the parent. The connection goes first, so that a connect that comes
// meanwhile, even one that the frame waits for while it hears of the end, makes a new one.
void CJobHandler::SettleWayToTheBus(bool used, Ending ending)
{
    if (used)
        return;
    if (ending == Ending::Disconnect && IsCalledByExecuteWorker() && !m_driver.GetCommunicationReference().empty() &&
        TryDisconnect())
        return;
    m_driver.SendAbortDocument();
    m_driver.UpdateDtmState();
}

bool CJobHandler::TryDisconnect()
{
    bool disconnected = false;
    LogErrors(GetTag(), "", [&] { disconnected = m_driver.Disconnect(); });
    if (!disconnected)
        GetLogger().Log(LogLevel::Error, GetTag(), "CJobHandler::EndUnusedConnection", L"Disconnect failed.");
    return disconnected;
}

} // namespace profibus_head
