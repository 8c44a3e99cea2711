#include "VormoDTMCommon/profibus_head/JobHandler.h"

#include "VormoDTMCommon/family/HartJobs.h"
#include "VormoDTMCommon/family/JobOutcome.h"
#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"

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

// Gone once the parent has aborted it, until a connect or a scan makes a new one. The driver's own disconnect between
// two attempts leaves it standing: the next attempt connects again.
bool CJobHandler::WayToTheBusStands() const
{
    return m_driver.GetConnectionState() != ConnectionState::Aborted;
}

// The head is Online while its connection to the parent stands: GoingOnline while it is being made, GoingOffline while
// it ends. The head holds it while a child is listed or a connect or a scan is under way, whatever became of the job or
// of the parent's answer, and ends it after the last. The parent's abort ends it too, and with it the connections of
// the children that the abort left behind. A change of the connection alone is only followed.
// Only the execute worker may disconnect: a job may be waiting for the parent on a connection that nobody holds any
// more, so an abort, or a decision after a job that an abort's thread makes, can't wait for it. The connection goes
// before the state, so that a connect that comes meanwhile, even one that the frame waits for while it hears of the
// end, makes a new one.
void CJobHandler::SettleState(const WayFacts& facts)
{
    if (!facts.wayStands)
        EndListedConnections();
    if (!facts.wayStands || (!facts.listed && !facts.jobHoldsTheWay && facts.ending != Ending::WayChanged))
        EndConnectionToTheParent(facts.ending);
    FollowTheConnectionToTheParent();
}

// What the driver tells of the connection while it ends is the deciding thread's own, and is followed afterwards: the
// frame hears that the head goes offline before the parent is asked.
void CJobHandler::EndConnectionToTheParent(Ending ending)
{
    if (ending == Ending::Disconnect && IsCalledByExecuteWorker() && !m_driver.GetCommunicationReference().empty()) {
        if (GetDTMStatus().GetState() == DtmState::Online)
            LogErrors([this] { return GetTag(); }, "", [this] { StepTo(DtmState::GoingOffline); });
        if (TryDisconnect())
            return;
    }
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

// Another thread may change the connection while the frame is being told, so this goes on until the two agree.
void CJobHandler::FollowTheConnectionToTheParent()
{
    for (std::optional<DtmState> told; told != DueState() && IsCommunicationState(GetDTMStatus().GetState());) {
        const DtmState due = DueState();
        LogErrors([this] { return GetTag(); }, "", [&] { StepTo(due); });
        told = due;
    }
}

// The end that the parent's abort made is told with the state.
void CJobHandler::StepTo(DtmState due)
{
    IDTMStatus& status = GetDTMStatus();
    if (due == DtmState::GoingOnline && status.GetState() != due)
        status.SetState(DtmState::CommunicationSet);
    if (due == DtmState::Online && status.GetState() == DtmState::CommunicationSet)
        status.SetState(DtmState::GoingOnline);
    const bool aborted = due == DtmState::CommunicationSet && m_driver.GetConnectionState() == ConnectionState::Aborted;
    status.SetState(due, Transition::Checked,
                    aborted ? CreateCommunicationErrorXML(CommunicationError::Abort, GetTag()) : std::wstring());
}

DtmState CJobHandler::DueState() const
{
    switch (m_driver.GetConnectionState()) {
    case ConnectionState::Connecting: return DtmState::GoingOnline;
    case ConnectionState::Connected: return DtmState::Online;
    case ConnectionState::Disconnecting: return DtmState::GoingOffline;
    default: return DtmState::CommunicationSet;
    }
}

} // namespace profibus_head
