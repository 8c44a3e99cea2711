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
};

class CCommJobDisconnect final : public Driven<CHartJobDisconnect> {
    using CDrivenJob::CDrivenJob;

    // The DTM's state follows the connection to the parent, which the handler ends after this job.
    void OnLastConnection() override {}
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
    std::optional<HartIdentity> Identify(const ChannelAddress& channel) override
    {
        return IdentifyInstrument(Driver(), channel);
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
    return std::make_shared<CCommJobDisconnect>(m_driver, *this, invokeId, request);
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

// A job may be waiting for the parent on a connection that nobody holds any more, so an abort can't wait for it.
void CJobHandler::AbortConnection(const std::wstring&)
{
    EndUnusedConnection(Ending::Abort);
}

// A job's answer waits until the connection to the parent is settled, so that the requester finds the DTM in the
// state that goes with it.
void CJobHandler::QueueFinish(std::shared_ptr<IJob> job)
{
    m_answered.push_back(std::move(job));
}

void CJobHandler::OnJobExecuted()
{
    LogErrors(GetTag(), "", [this] { EndUnusedConnection(Ending::Disconnect); });
    for (std::shared_ptr<IJob>& job : std::exchange(m_answered, {}))
        CJobHandlerBase::QueueFinish(std::move(job));
}

// The one place that ends the connection to the parent: with the last child that holds one, whatever became of the
// job that let it go, or of the parent's answer. Only the execute worker may disconnect; anyone may abort.
void CJobHandler::EndUnusedConnection(Ending ending)
{
    if (GetConnectionList().GetCount() > 0)
        return;
    if (ending == Ending::Disconnect && (m_driver.GetCommunicationReference().empty() || TryDisconnect()))
        return;
    GoOffline(GetDTMStatus());
    m_driver.SendAbortDocument();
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
