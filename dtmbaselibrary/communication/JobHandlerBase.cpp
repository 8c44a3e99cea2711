#include "dtmbaselibrary/communication/JobHandlerBase.h"

#include "dtmbaselibrary/communication/CommunicationReference.h"
#include "dtmbaselibrary/communication/JobDestroyConnection.h"
#include "dtmbaselibrary/communication/JobScanBase.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Whether a job goes with the connection; the empty reference stands for all of them.
auto OfConnection(const std::wstring& reference)
{
    return [reference](const std::shared_ptr<IJob>& job) { return job->MatchesConnection(reference); };
}

} // namespace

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

    // Logs what the work throws under the DTM's tag, also once the handler is gone.
    template <class Work>
    void Guard(const Work& work) const
    {
        LogErrors([this] { return Get(); }, "", work);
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

// Takes connections that have left the list to the finishing worker, behind the answers that it has for each, so that a
// notice can't overtake one. Nothing under the hand-over lock calls out: should the finishing queue not run any more,
// its refused notices are sent from this thread once the lock has been given back.
class CJobHandlerBase::Handover {
public:
    Handover(CJobHandlerBase& handler, NotifyRequesters notify)
        : m_handler(handler), m_tag(notify == NotifyRequesters::Yes ? std::optional(handler.GetTag()) : std::nullopt),
          m_lock(handler.m_handoverMutex)
    {}
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
    ~Handover()
    {
        m_lock.unlock();
        for (const std::shared_ptr<CJobDestroyConnection>& job : m_refused)
            LogErrors(m_tag.value_or(L""), "", [&] { job->TellRequester(); });
    }

    void End(std::shared_ptr<CConnection> connection)
    {
        m_handler.RemoveJobsOfConnection(connection->GetId());
        const auto job = m_tag ? std::make_shared<CJobDestroyConnection>(std::move(connection), *m_tag)
                               : std::make_shared<CJobDestroyConnection>(std::move(connection));
        if (!m_handler.m_finishingQueue.Enqueue(job))
            m_refused.push_back(job);
    }

private:
    CJobHandlerBase& m_handler;
    const std::optional<std::wstring> m_tag; // only when the requesters are told
    std::unique_lock<std::mutex> m_lock;
    std::vector<std::shared_ptr<CJobDestroyConnection>> m_refused;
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

// A job that released the DTM may have destroyed the handler with it. The worker then runs on without the handler,
// and only what needs nothing of it is left to run.
void CJobHandlerBase::Start(const std::weak_ptr<void>& owner)
{
    m_executeQueue.Start([handler = this, tag = m_tagSource, owner](const std::shared_ptr<IJob>& job) {
        const std::shared_ptr<void> alive = owner.lock();
        if (tag->HandlerLives())
            handler->ExecuteHere(job);
    });
    m_finishingQueue.Start([handler = this, tag = m_tagSource, owner](const std::shared_ptr<IJob>& job) {
        const std::shared_ptr<void> alive = owner.lock();
        if (tag->HandlerLives())
            handler->FinishHere(job);
        else
            tag->Guard([&] { job->Finish(); });
    });
}

void CJobHandlerBase::Stop(NotifyRequesters notify)
{
    StopQueues(notify, Leftovers::Keep);
}

// A worker that is calling can't be waited for, and runs what is left after it has returned. What the execute worker
// leaves is refused: the finishing worker still delivers those answers before it ends. What the finishing worker
// leaves it delivers: afterwards, while we live, or here and now, when we are about to go.
//
// The requests that have not been carried out end with their connections. The answers that wait go with each
// connection that ends, and stay with one whose disconnect has been carried out: that one is answered.
void CJobHandlerBase::StopQueues(NotifyRequesters notify, Leftovers leftovers)
{
    if (m_executeQueue.IsCalledByWorker()) {
        m_lastStopNotice = notify;
        ++m_stopsOnWorker;
    }
    m_executeQueue.SetAccepting(false);
    m_executeQueue.RemoveIf(OfConnection({}));
    StopQueue(m_executeQueue, Leftovers::Drop);
    EndAllConnections(notify);
    StopQueue(m_finishingQueue, leftovers);
}

void CJobHandlerBase::StopQueue(JobQueue& queue, Leftovers leftovers)
{
    // The worker may outlive us, so it keeps only what doesn't need us.
    if (leftovers == Leftovers::Drop && queue.IsCalledByWorker()) {
        const auto needsUs = [](const std::shared_ptr<IJob>& job) {
            return !dynamic_cast<CJobDestroyConnection*>(job.get());
        };
        for (const std::shared_ptr<IJob>& job : queue.TakeIf(needsUs)) {
            if (&queue == &m_executeQueue)
                Guarded([&] { job->Refuse(); });
            else
                FinishHere(job);
        }
    }
    queue.Stop(Threading::Wait::PumpingMessages);
}

void CJobHandlerBase::EndAllConnections(NotifyRequesters notify)
{
    Handover handover(*this, notify);
    while (std::shared_ptr<CConnection> connection = m_connections.RemoveOpen({}))
        handover.End(std::move(connection));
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

// A job's answers wait until the way to the bus is settled, so that the requester finds the DTM in the state that
// goes with them.
void CJobHandlerBase::QueueFinish(std::shared_ptr<IJob> job)
{
    if (!job)
        return;
    if (m_executingThread == GetCurrentThreadId())
        m_answered.push_back(std::move(job));
    else
        HandOver(job);
}

void CJobHandlerBase::HandOver(const std::shared_ptr<IJob>& job)
{
    if (!m_finishingQueue.Enqueue(job))
        FinishHere(job);
}

// Either step may destroy the handler.
void CJobHandlerBase::ExecuteHere(const std::shared_ptr<IJob>& job)
{
    const std::shared_ptr<TagSource> tag = m_tagSource;
    const unsigned stops = m_stopsOnWorker;
    BeginJob(job);
    tag->Guard([&] { job->Execute(); });
    if (tag->HandlerLives())
        tag->Guard([&] { EndJob(stops); });
}

void CJobHandlerBase::FinishHere(const std::shared_ptr<IJob>& job)
{
    const std::shared_ptr<TagSource> tag = m_tagSource;
    tag->Guard([&] { job->Finish(); });
    if (tag->HandlerLives())
        tag->Guard([&] { AfterFinish(*job); });
}

void CJobHandlerBase::BeginJob(const std::shared_ptr<IJob>& job)
{
    const std::scoped_lock lock(m_settleMutex);
    m_jobUnderWay = job;
    m_executingThread = GetCurrentThreadId();
}

void CJobHandlerBase::EndJob(unsigned stopsAtBegin)
{
    {
        const std::scoped_lock lock(m_settleMutex);
        m_jobUnderWay.reset();
    }
    m_executingThread = 0;
    // A stop that the job made, and that could not wait for it, has ended all connections but the one that the job
    // opened after it. That one ends too, and the job's answer says so.
    if (m_stopsOnWorker != stopsAtBegin) {
        Handover handover(*this, m_lastStopNotice);
        while (std::shared_ptr<CConnection> connection = m_connections.RemoveOpen({})) {
            connection->SetClosing();
            handover.End(std::move(connection));
        }
    }
    Settle(Ending::Disconnect);
    HandOverAnswers();
}

void CJobHandlerBase::HandOverAnswers()
{
    const std::shared_ptr<TagSource> tag = m_tagSource;
    for (const std::shared_ptr<IJob>& job : std::exchange(m_answered, {})) {
        if (!tag->HandlerLives())
            return;
        HandOver(job);
    }
}

void CJobHandlerBase::AfterFinish(IJob& job)
{
    if (const std::wstring unknown = job.TakeUnknownConnection(); !unknown.empty())
        OnConnectionClosed(unknown);
}

// One decision at a time, and nobody waits for it: the device's part calls the frame and the parent, which may call
// back or wait for the very thread that would wait here. A decision asked for meanwhile is made again afterwards, by
// the thread that was deciding, as the one that prevails. A change of the way that the decision itself makes is
// followed then too. The release's decision comes last, and the frame hears of the release within it, so that no other
// can come between.
void CJobHandlerBase::Settle(Ending ending, std::function<void()> afterRelease)
{
    for (std::optional<Ending> next = ending; next;) {
        WayFacts facts{.ending = *next};
        std::vector<std::function<void()>> released;
        {
            const std::scoped_lock lock(m_settleMutex);
            if (afterRelease)
                m_afterRelease.push_back(std::exchange(afterRelease, {}));
            if (m_settling) {
                m_settleAgain = m_settleAgain ? Prevailing(*m_settleAgain, *next) : *next;
                return;
            }
            m_settling = true;
            if (*next == Ending::Release) {
                released = std::exchange(m_afterRelease, {});
            } else {
                facts.listed = m_connections.GetCount() > 0;
                facts.jobHoldsTheWay = m_jobUnderWay && m_jobUnderWay->HoldsTheWayToTheBus();
            }
        }
        Guarded([&] {
            facts.wayStands = WayToTheBusStands();
            SettleState(facts);
        });
        for (const std::function<void()>& tell : released)
            Guarded(tell);
        const std::scoped_lock lock(m_settleMutex);
        m_settling = false;
        next = std::exchange(m_settleAgain, std::nullopt);
    }
}

// The one that may do most wins, the later in this list: each may do what those before it may. A change of the way
// only lets the state follow it; an abort may also end the way, but without waiting for the device; the decision after
// a job may end it gracefully, on the execute worker, and the abort's may have been asked for before that job's
// connect; the release's comes after every other, sees no connection, and tells the frame.
CJobHandlerBase::Ending CJobHandlerBase::Prevailing(Ending waiting, Ending asked)
{
    constexpr std::array byPrecedence = {Ending::WayChanged, Ending::Abort, Ending::Disconnect, Ending::Release};
    return std::ranges::find(byPrecedence, asked) > std::ranges::find(byPrecedence, waiting) ? asked : waiting;
}

void CJobHandlerBase::SettleAfterRelease(std::function<void()> tellTheFrame)
{
    Settle(Ending::Release, std::move(tellTheFrame));
}

void CJobHandlerBase::OnWayToTheBusChanged()
{
    Settle(Ending::WayChanged);
}

void CJobHandlerBase::EndListedConnections()
{
    Handover handover(*this, NotifyRequesters::Yes);
    CConnectionList ended;
    m_connections.MoveOpenTo(ended);
    while (std::shared_ptr<CConnection> connection = ended.Remove({}))
        ReportLoss(std::move(connection), handover);
}

// Each abort decides once the queues run again: the frame may send a request while it hears of the decision, and wait
// there for the answer.
void CJobHandlerBase::Abort(const std::wstring& request, ChannelContext* context)
{
    bool ended = false;
    WhilePaused([&] { ended = AbortByReference(request, context); });
    if (ended)
        Settle(Ending::Abort);
}

bool CJobHandlerBase::AbortByReference(const std::wstring& request, ChannelContext* /*context*/)
{
    const std::wstring reference =
        ExtractCommunicationReference(GetXMLLoader().LoadFromString(request, Validation::Off));
    Handover handover(*this, NotifyRequesters::No);
    std::shared_ptr<CConnection> connection = reference.empty() ? nullptr : m_connections.RemoveOpen(reference);
    if (!connection)
        return false;
    Guarded([&] { AbortConnection(connection->GetId()); });
    handover.End(std::move(connection));
    return true;
}

// A connection whose disconnect has been carried out has nothing left to lose, and keeps its answers.
void CJobHandlerBase::OnConnectionClosed(const std::wstring& reference)
{
    bool ended = false;
    WhilePaused([&] {
        Handover handover(*this, NotifyRequesters::Yes);
        if (std::shared_ptr<CConnection> connection = m_connections.RemoveOpen(reference)) {
            ReportLoss(std::move(connection), handover);
            ended = true;
        } else if (!m_connections.Contains(reference)) {
            RemoveJobsOfConnection(reference);
        }
    });
    if (ended)
        Settle(Ending::Abort);
}

// Jobs are dropped connection by connection, so that those of one that opens meanwhile are not lost with them. A
// disconnect that has been carried out is answered, whatever comes after it.
void CJobHandlerBase::AbortAllConnections(NotifyRequesters notify)
{
    WhilePaused([&] {
        Handover handover(*this, notify);
        CConnectionList aborted;
        m_connections.MoveOpenTo(aborted);
        while (std::shared_ptr<CConnection> connection = aborted.Remove({})) {
            if (notify == NotifyRequesters::Yes)
                ReportLoss(std::move(connection), handover);
            else
                handover.End(std::move(connection));
        }
    });
    Settle(Ending::Abort);
}

// The hand-over is one that tells the requesters.
void CJobHandlerBase::ReportLoss(std::shared_ptr<CConnection> connection, Handover& handover)
{
    connection->SetClosing();
    Guarded([&] { AbortConnection(connection->GetId()); });
    handover.End(std::move(connection));
}

void CJobHandlerBase::RemoveJobsOfConnection(const std::wstring& reference)
{
    m_executeQueue.RemoveIf(OfConnection(reference));
    m_finishingQueue.RemoveIf(OfConnection(reference));
}
