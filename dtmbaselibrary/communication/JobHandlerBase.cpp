#include "dtmbaselibrary/communication/JobHandlerBase.h"

#include "dtmbaselibrary/communication/CommunicationReference.h"
#include "dtmbaselibrary/communication/JobDestroyConnection.h"
#include "dtmbaselibrary/communication/JobScanBase.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

#include <mutex>

// Lends the DTM's tag to the workers. Once the handler is gone they get the tag that it had last.
class CJobHandlerBase::TagSource {
public:
    explicit TagSource(const IDTMStatus& status) : m_status(&status) {}

    std::wstring Get() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_status ? m_status->GetTag() : m_lastTag;
    }

    // False once the handler has been destroyed.
    bool HandlerLives() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_status != nullptr;
    }

    void Withdraw() noexcept
    {
        const std::scoped_lock lock(m_mutex);
        LogErrors(L"", "", [this] { m_lastTag = m_status->GetTag(); });
        m_status = nullptr;
    }

private:
    mutable std::mutex m_mutex;
    const IDTMStatus* m_status;
    std::wstring m_lastTag;
};

template <class Work>
void CJobHandlerBase::Guarded(Work&& work, const CLocation& location) const
{
    LogErrors([this] { return GetTag(); }, location, work);
}

template <class Factory>
bool CJobHandlerBase::Accept(Factory&& createJob)
{
    bool accepted = false;
    Guarded([&] {
        if (std::shared_ptr<IJob> job = createJob())
            accepted = m_executeQueue.Enqueue(std::move(job));
    });
    return accepted;
}

template <class Work>
void CJobHandlerBase::WhilePaused(Work&& work)
{
    m_executeQueue.Pause();
    m_finishingQueue.Pause();
    Guarded(work);
    m_executeQueue.Resume();
    m_finishingQueue.Resume();
}

CJobHandlerBase::CJobHandlerBase(IDTMStatus& status)
    : m_status(status), m_tagSource(std::make_shared<TagSource>(status))
{}

CJobHandlerBase::~CJobHandlerBase()
{
    LogErrors(L"", "", [this] { StopQueues(NotifyRequesters::No, Leftovers::Drop); });
    m_tagSource->Withdraw();
}

void CJobHandlerBase::Start(const std::weak_ptr<void>& owner)
{
    const auto run = [this, &owner](void (IJob::*step)(), void (CJobHandlerBase::*after)()) {
        return [handler = this, tag = m_tagSource, owner, step, after](const std::shared_ptr<IJob>& job) {
            const std::shared_ptr<void> alive = owner.lock();
            const auto guarded = [&](const auto& work) { LogErrors([&] { return tag->Get(); }, "", work); };
            guarded([&] { std::invoke(step, *job); });
            // A job that released the DTM may have destroyed the handler with it.
            if (after && tag->HandlerLives())
                guarded([&] { std::invoke(after, *handler); });
        };
    };
    m_executeQueue.Start(run(&IJob::Execute, &CJobHandlerBase::OnJobExecuted));
    m_finishingQueue.Start(run(&IJob::Finish, nullptr));
}

void CJobHandlerBase::Stop(NotifyRequesters notify)
{
    StopQueues(notify, Leftovers::Keep);
    OnStopped();
}

// A worker that is calling can't be waited for, and runs what is left after it has returned. Whatever the execute
// worker leaves could no longer be answered, for the finishing worker ends first. What the finishing worker leaves
// it delivers, while we live.
void CJobHandlerBase::StopQueues(NotifyRequesters notify, Leftovers leftovers)
{
    m_executeQueue.SetAccepting(false);
    RemoveJobsOfConnection({});
    StopQueue(m_executeQueue, Leftovers::Drop);
    while (std::shared_ptr<CConnection> connection = m_connections.Remove({}))
        DestroyConnection(std::move(connection), notify);
    StopQueue(m_finishingQueue, leftovers);
}

void CJobHandlerBase::StopQueue(JobQueue& queue, Leftovers leftovers)
{
    // The worker may outlive us, so it keeps only what doesn't need us.
    if (leftovers == Leftovers::Drop && queue.IsCalledByWorker())
        queue.RemoveIf(
            [](const std::shared_ptr<IJob>& job) { return !dynamic_cast<CJobDestroyConnection*>(job.get()); });
    queue.Stop(Threading::Wait::PumpingMessages);
}

bool CJobHandlerBase::ConnectRequest(IFdtCommunicationEvents* requester, const std::wstring& invokeId,
                                     const std::wstring& protocolId, const std::wstring& request,
                                     ChannelContext* context)
{
    return requester && Accept([&] { return CreateConnectJob(*requester, invokeId, request, protocolId, context); });
}

bool CJobHandlerBase::DisconnectRequest(const std::wstring& invokeId, const std::wstring& request,
                                        ChannelContext* context)
{
    return Accept([&] { return CreateDisconnectJob(invokeId, request, context); });
}

bool CJobHandlerBase::TransactionRequest(const std::wstring& invokeId, const std::wstring& request,
                                         ChannelContext* context)
{
    return Accept([&] { return CreateTransactionJob(invokeId, request, context); });
}

bool CJobHandlerBase::SubTopologyScanRequest(const std::wstring& invokeId, ChannelContext* context)
{
    return Accept([&] { return CreateScanJob(invokeId, {}, context); });
}

bool CJobHandlerBase::ChannelScanRequest(const std::wstring& invokeId, const std::wstring& request,
                                         ChannelContext* context)
{
    return Accept([&] { return CreateScanJob(invokeId, request, context); });
}

bool CJobHandlerBase::CancelAction(const std::wstring& invokeId, ChannelContext* /*context*/)
{
    return CJobScanBase::CancelScan(invokeId);
}

std::shared_ptr<IJob> CJobHandlerBase::CreateConnectJob(IFdtCommunicationEvents&, const std::wstring&,
                                                        const std::wstring&, const std::wstring&, ChannelContext*)
{
    return nullptr;
}

std::shared_ptr<IJob> CJobHandlerBase::CreateDisconnectJob(const std::wstring&, const std::wstring&, ChannelContext*)
{
    return nullptr;
}

std::shared_ptr<IJob> CJobHandlerBase::CreateTransactionJob(const std::wstring&, const std::wstring&, ChannelContext*)
{
    return nullptr;
}

std::shared_ptr<IJob> CJobHandlerBase::CreateScanJob(const std::wstring&, const std::wstring&, ChannelContext*)
{
    return nullptr;
}

void CJobHandlerBase::QueueFinish(std::shared_ptr<IJob> job)
{
    if (job)
        m_finishingQueue.Enqueue(std::move(job));
}

void CJobHandlerBase::Abort(const std::wstring& request, ChannelContext* context)
{
    WhilePaused([&] {
        OnQueuesPaused();
        AbortByReference(request, context);
    });
}

bool CJobHandlerBase::AbortByReference(const std::wstring& request, ChannelContext* /*context*/)
{
    const std::wstring reference =
        ExtractCommunicationReference(GetXMLLoader().LoadFromString(request, Validation::Off));
    std::shared_ptr<CConnection> connection = reference.empty() ? nullptr : m_connections.Remove(reference);
    if (!connection)
        return false;
    Guarded([&] { AbortConnection(connection->GetId()); });
    DestroyConnection(std::move(connection), NotifyRequesters::No);
    return true;
}

void CJobHandlerBase::OnConnectionClosed(const std::wstring& reference)
{
    WhilePaused([&] {
        OnQueuesPaused();
        RemoveJobsOfConnection(reference);
        if (std::shared_ptr<CConnection> connection = m_connections.Remove(reference))
            ReportLoss(std::move(connection));
    });
}

// Jobs are dropped connection by connection, so that those of one that opens meanwhile are not lost with them.
void CJobHandlerBase::AbortAllConnections(NotifyRequesters notify)
{
    WhilePaused([&] {
        CConnectionList aborted;
        m_connections.MoveAllTo(aborted);
        OnQueuesPaused();
        while (std::shared_ptr<CConnection> connection = aborted.Remove({})) {
            if (notify == NotifyRequesters::Yes)
                ReportLoss(std::move(connection));
            else
                DestroyConnection(std::move(connection), notify);
        }
    });
}

void CJobHandlerBase::ReportLoss(std::shared_ptr<CConnection> connection)
{
    connection->SetClosing();
    Guarded([&] { AbortConnection(connection->GetId()); });
    DestroyConnection(std::move(connection), NotifyRequesters::Yes);
}

// A notice rides with the release, behind every answer that the finishing worker has for the connection, so that it
// can't overtake one and nobody waits for a delivery. Only a finishing queue that doesn't run leaves it to the caller.
void CJobHandlerBase::DestroyConnection(std::shared_ptr<CConnection> connection, NotifyRequesters notify)
{
    RemoveJobsOfConnection(connection->GetId());
    const auto job = notify == NotifyRequesters::Yes
                         ? std::make_shared<CJobDestroyConnection>(std::move(connection), GetTag())
                         : std::make_shared<CJobDestroyConnection>(std::move(connection));
    if (!m_finishingQueue.Enqueue(job))
        job->TellRequester();
}

void CJobHandlerBase::RemoveJobsOfConnection(const std::wstring& reference)
{
    const auto matches = [&](const std::shared_ptr<IJob>& job) { return job->MatchesConnection(reference); };
    m_executeQueue.RemoveIf(matches);
    m_finishingQueue.RemoveIf(matches);
}
