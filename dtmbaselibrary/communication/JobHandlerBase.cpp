#include "dtmbaselibrary/communication/JobHandlerBase.h"

#include "dtmbaselibrary/communication/CommunicationReference.h"
#include "dtmbaselibrary/communication/JobDestroyConnection.h"
#include "dtmbaselibrary/communication/JobScanBase.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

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

CJobHandlerBase::~CJobHandlerBase()
{
    LogErrors(L"", "", [this] { StopQueues(NotifyRequesters::No); });
}

void CJobHandlerBase::Start(const std::weak_ptr<void>& owner)
{
    const auto run = [this, &owner](void (IJob::*step)(), void (CJobHandlerBase::*after)()) {
        return [this, owner, step, after](const std::shared_ptr<IJob>& job) {
            const std::shared_ptr<void> alive = owner.lock();
            Guarded([&] { std::invoke(step, *job); });
            if (after)
                Guarded([&] { std::invoke(after, *this); });
        };
    };
    m_executeQueue.Start(run(&IJob::Execute, &CJobHandlerBase::OnJobExecuted));
    m_finishingQueue.Start(run(&IJob::Finish, nullptr));
}

void CJobHandlerBase::Stop(NotifyRequesters notify)
{
    StopQueues(notify);
    OnStopped();
}

void CJobHandlerBase::StopQueues(NotifyRequesters notify)
{
    m_executeQueue.SetAccepting(false);
    RemoveJobsOfConnection({});
    StopQueue(m_executeQueue);
    std::vector<std::shared_ptr<CConnection>> toBeTold;
    while (std::shared_ptr<CConnection> connection = m_connections.Remove({})) {
        if (notify == NotifyRequesters::Yes)
            toBeTold.push_back(connection);
        DestroyConnection(std::move(connection));
    }
    StopQueue(m_finishingQueue);
    for (const std::shared_ptr<CConnection>& connection : toBeTold)
        Guarded([&] { SendOnAbort(*connection); });
}

void CJobHandlerBase::StopQueue(JobQueue& queue)
{
    // A worker that is calling can't be waited for. It may then outlive us, so leave it only what doesn't need us.
    if (queue.IsCalledByWorker())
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
    DestroyConnection(std::move(connection));
    return true;
}

void CJobHandlerBase::OnConnectionClosed(const std::wstring& reference)
{
    WhilePaused([&] {
        OnQueuesPaused();
        RemoveJobsOfConnection(reference);
        if (std::shared_ptr<CConnection> connection = m_connections.Remove(reference)) {
            AwaitRunningDelivery();
            ReportLoss(*connection);
            DestroyConnection(std::move(connection));
        }
    });
}

// Jobs are dropped connection by connection, so that those of one that opens meanwhile are not lost with them.
void CJobHandlerBase::AbortAllConnections(NotifyRequesters notify)
{
    WhilePaused([&] {
        CConnectionList aborted;
        m_connections.MoveAllTo(aborted);
        OnQueuesPaused();
        if (notify == NotifyRequesters::Yes)
            AwaitRunningDelivery();
        while (std::shared_ptr<CConnection> connection = aborted.Remove({})) {
            if (notify == NotifyRequesters::Yes)
                ReportLoss(*connection);
            DestroyConnection(std::move(connection));
        }
    });
}

// Keeps an abort notice from overtaking the answer that is just being sent.
void CJobHandlerBase::AwaitRunningDelivery()
{
    if (!m_finishingQueue.IsCalledByWorker())
        m_finishingQueue.PauseAndWait();
}

void CJobHandlerBase::ReportLoss(CConnection& connection)
{
    connection.SetClosing();
    Guarded([&] { SendOnAbort(connection); });
    Guarded([&] { AbortConnection(connection.GetId()); });
}

void CJobHandlerBase::SendOnAbort(const CConnection& connection)
{
    if (const com::Ptr<IFdtCommunicationEvents> requester = connection.GetCommunication()) {
        const CBaseException error = CollectErrors(
            "CJobHandlerBase::SendOnAbort", [&] { com::Check(requester->OnAbort(com::Bstr(connection.GetId()))); });
        if (error.IsSet())
            LogException(GetTag(), error);
    }
}

void CJobHandlerBase::DestroyConnection(std::shared_ptr<CConnection> connection)
{
    RemoveJobsOfConnection(connection->GetId());
    m_finishingQueue.Enqueue(std::make_shared<CJobDestroyConnection>(std::move(connection)));
}

void CJobHandlerBase::RemoveJobsOfConnection(const std::wstring& reference)
{
    const auto matches = [&](const std::shared_ptr<IJob>& job) { return job->MatchesConnection(reference); };
    m_executeQueue.RemoveIf(matches);
    m_finishingQueue.RemoveIf(matches);
}
