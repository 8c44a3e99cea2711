#pragma once

#include "dtmbaselibrary/communication/IJobHandlerBase.h"
#include "dtmbaselibrary/communication/ResponseWaiter.h"
#include "dtmbaselibrary/communication/SinkThread.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/contracts/IFdtInterfaceAccess.h"
#include "dtmbaselibrary/documents/SchemaVersion.h"
#include "dtmbaselibrary/foundation/GIT.h"
#include "dtmbaselibrary/foundation/Guarded.h"
#include "dtmbaselibrary/foundation/Location.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

enum class ConnectionState { Aborted, Connected, NotConnected, Connecting, Disconnecting };
enum class KeepPending { No, Yes };

// The client of the parent DTM: sends requests over one connection and matches the answers to them. It tells the job
// handler of every change of the connection, and the handler decides the DTM's state from it. Any thread may call it.
//
// The frame's thread comes here when a child aborts, so the lock is never held while the parent or the job handler is
// called: both may wait for that thread.
class CCommunicationProvider : public ICommunicationEvents {
public:
    CCommunicationProvider(IDTMStatus& status, IFdtInterfaceAccess& access) : m_status(status), m_access(access) {}

    // The owner holds this object and the job handler, and is kept alive while an answer is handled.
    void Initialize(const std::shared_ptr<void>& owner);
    // The handler hears of the parent's aborts and of every change of the connection.
    void SetAbortTarget(IJobHandlerBase& target) { m_abortTarget = &target; }
    // Aborts the connection and ends every wait. Initialize may follow.
    void Terminate();

    // Each throws unless the parent accepts the request; WaitForResponse then gives the answer.
    void ConnectRequest(const std::wstring& invokeId, const std::wstring& protocolId, const std::wstring& request);
    void DisconnectRequest(const std::wstring& invokeId, const std::wstring& request);
    void TransactionRequest(const std::wstring& invokeId, const std::wstring& request, KeepPending keep);
    WaitResult WaitForResponse(const std::wstring& invokeId, CRequestRecord& record, DWORD milliseconds);
    // Forgets all requests and answers, and tells nobody.
    void ResetRequests();

    void Abort(const std::wstring& text);
    // Does nothing without a connection.
    void SendAbortDocument();
    std::wstring GetSupportedProtocols();

    // Always refused.
    void SequenceBegin() const;
    void SequenceStart() const;
    void SequenceEnd() const;

    // The connection stands, whatever the DTM's state, which the handler decides from it and may do later.
    bool IsOnline() const;
    ConnectionState GetConnectionState() const;
    std::wstring GetCommunicationReference() const;
    SchemaVersion GetParentVersion() const { return m_parentVersion.Get(); }

    // A thread that keeps a proxy of the parent fetches the next one faster.
    void AttachToThread() { m_attached.Set(m_access.GetCommunication()); }
    void DetachFromThread() { m_attached.Set(nullptr); }

    void OnAbort(const std::wstring& reference) override;
    void OnConnectResponse(const std::wstring& invokeId, const std::wstring& response) override;
    void OnConnectResponseWithVersion(const std::wstring& invokeId, const std::wstring& version,
                                      const std::wstring& response) override;
    void OnDisconnectResponse(const std::wstring& invokeId, const std::wstring& response) override;
    void OnTransactionResponse(const std::wstring& invokeId, const std::wstring& response) override;

private:
    using ParentCall = std::function<HRESULT(IFdtCommunication& parent, VARIANT_BOOL* accepted)>;

    void Send(const CLocation& location, DtmCall call, const CRequestRecord& record, const ParentCall& send);
    void Verify(const CLocation& location, DtmCall call) const;
    void RequireConnectionFor(const CLocation& location, const CRequestRecord& record) const;
    void Register(const CLocation& location, const CRequestRecord& record);
    com::Ptr<IFdtCommunication> RequireParent(const CLocation& location) const;
    void RefuseSequence(const CLocation& location, DtmCall call) const;
    void AbortAtParent(IFdtCommunication* parent, const std::wstring& text);

    void HandleAbort(const std::wstring& reference);
    void HandleAnswer(const std::wstring& invokeId, const std::function<void()>& handle);
    void HandleConnectResponse(const std::wstring& invokeId, const SchemaVersion& version,
                               const std::wstring& response);
    bool Complete(const std::wstring& invokeId, const std::wstring& response, const std::function<void()>& settle);
    void EndConnectionGivenUp(const std::wstring& reference);
    void EndConnectionGivenUpOnceDecided();
    static std::wstring AbortDocument(const std::wstring& reference);
    std::optional<CRequestRecord> DropPendingRequest(const std::wstring& invokeId);

    // These need the lock.
    bool IsAbortOfThisConnection(const std::wstring& reference) const;
    void SetConnection(ConnectionState state, const std::wstring& reference = {});
    void UndoDisconnect();
    void AbortPendingRequests();

    // This must not have it.
    void TellOfTheConnection();

    IDTMStatus& m_status;
    IFdtInterfaceAccess& m_access;
    std::atomic<IJobHandlerBase*> m_abortTarget = nullptr;
    Threading::CGuarded<SchemaVersion> m_parentVersion;
    Threading::CGuarded<com::Ptr<IFdtCommunication>> m_attached;
    CResponseWaiter m_waiter;
    std::optional<CSinkThread> m_sinkThread; // set before the first request is admitted

    mutable std::mutex m_mutex;
    bool m_initialized = false;
    ConnectionState m_state = ConnectionState::NotConnected;
    std::wstring m_reference;
    std::deque<std::wstring> m_endedReferences;                   // the last ones, whose late aborts mean nothing
    CGlobalInterface<IFdtCommunication> m_parentOfConnectGivenUp; // by a release, until its answer comes
    std::vector<std::wstring> m_connectionsGivenUp; // opened for connects given up, while another waits for its answer
    unsigned m_connectCount = 0;                    // tells one connection from the next
    std::map<std::wstring, CRequestRecord> m_pending;
};
