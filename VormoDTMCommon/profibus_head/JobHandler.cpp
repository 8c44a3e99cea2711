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

// A connection to the parent that no child holds would keep the DTM online, and nothing else would end it.
void EndUnusedConnection(HartOverProfibusDriver& driver, IJobEnvironment& environment)
{
    if (environment.GetConnectionList().GetCount() == 0 && driver.IsConnected())
        LogErrors(environment.GetTag(), "", [&] { driver.Disconnect(); });
}

class CCommJobConnect final : public Driven<CHartJobConnect> {
    using CDrivenJob::CDrivenJob;

    std::optional<HartIdentity> Identify(const ChannelAddress& channel) override
    {
        std::optional<HartIdentity> instrument = IdentifyInstrument(Driver(), channel);
        if (!instrument)
            EndUnusedConnection(Driver(), GetEnvironment());
        return instrument;
    }
};

class CCommJobDisconnect final : public Driven<CHartJobDisconnect> {
    using CDrivenJob::CDrivenJob;

    // A failed command of another child may have ended the connection to the parent already.
    void OnLastConnection() override
    {
        if (!Driver().IsConnected() || Driver().Disconnect())
            return;
        const CLocation location = "CCommJobDisconnect::DoExecute";
        GetLogger().Log(LogLevel::Error, GetEnvironment().GetTag(), location, L"Disconnect failed.");
        ThrowCommunicationError(location, CommunicationError::NoConnection, GetEnvironment());
    }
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
            EndIfAborted(location);
            if (reply && reply->IsCommandResponse())
                return std::move(*reply);
            Driver().Disconnect();
            Driver().Pause();
        }
        GetEnvironment().OnConnectionClosed(GetCommunicationReference());
        ThrowCommunicationError(location, CommunicationError::NoConnection, GetEnvironment());
    }

    // An abort between two attempts finds no connection to the parent, so the one made since has to be ended here.
    void EndIfAborted(const CLocation& location)
    {
        const CConnectionList& connections = GetEnvironment().GetConnectionList();
        if (connections.Contains(GetCommunicationReference()))
            return;
        if (connections.GetCount() == 0)
            Driver().SendAbortDocument();
        ThrowCommunicationError(location, CommunicationError::Abort, GetEnvironment());
    }
};

class CCommJobScan final : public Driven<CHartJobScan> {
    using CDrivenJob::CDrivenJob;

    bool TestConnection(const ChannelAddress&) override { return Driver().TestConnection(); }
    std::optional<HartIdentity> Identify(const ChannelAddress& channel) override
    {
        std::optional<HartIdentity> instrument = IdentifyInstrument(Driver(), channel);
        EndUnusedConnection(Driver(), GetEnvironment());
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

void CJobHandler::AbortConnection(const std::wstring&)
{
    if (GetConnectionList().GetCount() > 0)
        return;
    GoOffline(GetDTMStatus());
    m_driver.SendAbortDocument();
}

} // namespace profibus_head
