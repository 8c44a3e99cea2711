#pragma once

#include "dtmbaselibrary/communication/IJobEnvironment.h"
#include "dtmbaselibrary/communication/IJobHandlerBase.h"
#include "dtmbaselibrary/foundation/WorkerQueue.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Turns the requests on a DTM's channels into jobs. One worker executes them against the device, one after another; a
// second delivers their answers, so that a slow requester never holds up the bus. A device derives its own handler.
//
// Jobs use the derived handler and the device's drivers, so the device calls Stop before any of those is destroyed.
class CJobHandlerBase : public IJobHandlerBase, public IJobEnvironment {
public:
    explicit CJobHandlerBase(IDTMStatus& status);
    ~CJobHandlerBase() override;

    // Requests are refused before Start and after Stop. Either may be repeated.
    // The owner is kept alive while a job runs, since a job calls out to those who may release it. It may thus end on a
    // worker.
    void Start(const std::weak_ptr<void>& owner = {});
    // Drops the requests on open connections, answers the others, releases all connections and waits for the workers,
    // dispatching the caller's messages meanwhile. Requesters that are to be told hear of it after their last answer.
    // A worker that calls it is not waited for, and can be started again at once. The finishing worker then delivers
    // what it holds after its call. The jobs that the execute worker has not begun are refused, and a connection that
    // the job under way opens ends with that job.
    void Stop(NotifyRequesters notify = NotifyRequesters::No);

    void AbortAllConnections(NotifyRequesters notify) override;
    bool ConnectRequest(IFdtCommunicationEvents* requester, const std::wstring& invokeId,
                        const std::wstring& protocolId, const std::wstring& request, ChannelContext* context) override;
    bool DisconnectRequest(const std::wstring& invokeId, const std::wstring& request, ChannelContext* context) override;
    bool TransactionRequest(const std::wstring& invokeId, const std::wstring& request,
                            ChannelContext* context) override;
    bool SubTopologyScanRequest(const std::wstring& invokeId, ChannelContext* context) override;
    bool ChannelScanRequest(const std::wstring& invokeId, const std::wstring& request,
                            ChannelContext* context) override;
    bool CancelAction(const std::wstring& invokeId, ChannelContext* context) override;
    void Abort(const std::wstring& request, ChannelContext* context) override;

    CConnectionList& GetConnectionList() override { return m_connections; }
    IDTMStatus& GetDTMStatus() override { return m_status; }
    void QueueFinish(std::shared_ptr<IJob> job) override;
    std::wstring GetTag() const override { return m_status.GetTag(); }
    void OnConnectionClosed(const std::wstring& reference) override;

    // The device's driver tells of a change of its way to the bus: made, ended, or lost.
    void OnWayToTheBusChanged() override;
    // After Stop, once a release has ended every connection: the DTM goes offline, also when a decision that another
    // thread is making saw a connection before, and the frame is told afterwards, by the thread that took it there.
    void SettleAfterRelease(std::function<void()> tellTheFrame);

protected:
    // Who settles: a change of the way, which only the state follows; whoever aborts, who may end the way but must not
    // wait for the device; the execute worker after a job, which may end it gracefully; or a release, which has ended
    // every connection and waits for nothing. A decision asked for several times meanwhile is made once, for the one
    // that Prevailing chooses.
    enum class Ending { WayChanged, Abort, Disconnect, Release };

    // What a DTM's state is computed from. The first two are taken together under the settle lock, the way after them.
    struct WayFacts {
        bool listed = false;         // a child holds a connection
        bool jobHoldsTheWay = false; // a connect or a scan is under way, which needs the way but holds no connection
        bool wayStands = true;       // as the device knows it; a way that is gone takes the listed connections along
        Ending ending = Ending::WayChanged;
    };

    // These run on the requester's thread. No job, as here, or an exception refuses the request.
    virtual std::shared_ptr<IJob> CreateConnectJob(IFdtCommunicationEvents& requester, const std::wstring& invokeId,
                                                   const std::wstring& request, const std::wstring& protocolId,
                                                   ChannelContext* context);
    virtual std::shared_ptr<IJob> CreateDisconnectJob(const std::wstring& invokeId, const std::wstring& request,
                                                      ChannelContext* context);
    virtual std::shared_ptr<IJob> CreateTransactionJob(const std::wstring& invokeId, const std::wstring& request,
                                                       ChannelContext* context);
    virtual std::shared_ptr<IJob> CreateScanJob(const std::wstring& invokeId, const std::wstring& request,
                                                ChannelContext* context);

    // True when the request named an open connection.
    virtual bool AbortByReference(const std::wstring& request, ChannelContext* context);

    // The device's part in an abort. The connection has already left the list, and the hand-over lock is held until
    // the connection has reached the finishing worker: it calls nobody.
    virtual void AbortConnection(const std::wstring& /*id*/) { OnAbortConnection(); }
    virtual void OnAbortConnection() {}

    // The device's way to the bus: false once it is gone, and no listed connection can go on using it.
    virtual bool WayToTheBusStands() const { return true; }
    // The device's online rule: sets the state that the DTM is due from the facts, and ends the way that nobody uses.
    // It runs after every job, every abort, every change of the way and the release, once at a time and with no lock
    // held, and no job waits for it; the answers of a job wait until it has run after that job, or until the thread
    // that runs it meanwhile has been asked to run it again. After the release it sees no connection and no job.
    virtual void SettleState(const WayFacts& /*facts*/) {}
    // For a way that is gone: each requester is told, once, behind the answers queued for it. A connect whose answer
    // is still to be queued then answers that it failed.
    void EndListedConnections();
    // Only the execute worker may wait for the device or the parent there: the decision after a job may be made on
    // the thread of an abort.
    bool IsCalledByExecuteWorker() const { return m_executeQueue.IsCalledByWorker(); }

private:
    using JobQueue = Threading::CWorkerQueue<std::shared_ptr<IJob>>;
    class TagSource;
    class Handover;

    template <class Work>
    void Guarded(Work&& work, const CLocation& location = "") const;
    template <class Factory>
    bool Accept(Factory&& createJob);
    template <class Work>
    void WhilePaused(Work&& work);

    // What a worker that stops its own queue is left with.
    enum class Leftovers { Keep, Drop };
    void StopQueues(NotifyRequesters notify, Leftovers leftovers);
    void StopQueue(JobQueue& queue, Leftovers leftovers);
    void RemoveJobsOfConnection(const std::wstring& reference);
    void ReportLoss(std::shared_ptr<CConnection> connection, Handover& handover);
    void EndAllConnections(NotifyRequesters notify);

    // The workers' steps, and the execute worker's frame around each job.
    void ExecuteHere(const std::shared_ptr<IJob>& job);
    void FinishHere(const std::shared_ptr<IJob>& job);
    void BeginJob(const std::shared_ptr<IJob>& job);
    void EndJob(unsigned stopsAtBegin);
    void AfterFinish(IJob& job);
    void Settle(Ending ending, std::function<void()> afterRelease = {});
    // Of a decision that waits to be made again and one asked for meanwhile, the one to make.
    static Ending Prevailing(Ending waiting, Ending asked);
    void HandOverAnswers();
    // To the finishing worker, or, when that takes nothing more, on the calling thread.
    void HandOver(const std::shared_ptr<IJob>& job);

    IDTMStatus& m_status;
    // The workers' share: either may outlive the handler, when the handler is destroyed from it.
    const std::shared_ptr<TagSource> m_tagSource;
    CConnectionList m_connections;
    // Held from taking connections out of the list until they are all in the finishing queue, so that no stop of that
    // queue comes between: its worker holds their proxies of the requesters, and lets go of each before it ends.
    std::mutex m_handoverMutex;
    JobQueue m_finishingQueue;
    JobQueue m_executeQueue;

    std::atomic<unsigned> m_stopsOnWorker = 0;
    std::atomic<NotifyRequesters> m_lastStopNotice = NotifyRequesters::No;
    std::atomic<DWORD> m_executingThread = 0;
    std::vector<std::shared_ptr<IJob>> m_answered; // by the execute worker, while its job runs

    std::mutex m_settleMutex;
    std::shared_ptr<IJob> m_jobUnderWay;
    bool m_settling = false;
    std::optional<Ending> m_settleAgain;
    std::vector<std::function<void()>> m_afterRelease; // until the release's decision has been made
};
