/*
 * Sends requests to the parent and waits for their answers. Send is the common path: it checks the
 * state, fetches the parent, registers the request as pending and then calls the parent; when the
 * parent refuses, DropPendingRequest takes the entry back. WaitForResponse collects what was
 * posted to the waiter, and AbortAtParent ends the connection for both ways of aborting. The mutex
 * is released before the parent or the job handler is called.
 */
#include "dtmbaselibrary/communication/CommunicationProvider.h"

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "platform/com/Automation.h"
#include "platform/xml/Escape.h"

namespace {

using com::Bstr;
using Kind = CRequestRecord::Kind;

// Has no text of its own.
constexpr ErrorCode AlreadyConnected{2402};

void CheckParentCall(const CLocation& location, HRESULT result)
{
    // Covers only the call itself. Whether the parent accepted the request is a separate flag,
    // which Send tests.
    if (FAILED(result))
        throw CBaseException(location, ErrorCode::ComException, CConversions::to_string(result));
}

} // namespace

void CCommunicationProvider::ConnectRequest(const std::wstring& invokeId, const std::wstring& protocolId,
                                            const std::wstring& request)
{
    Send("CCommunicationProvider::ConnectRequest", DtmCall::ConnectRequest, {Kind::Connect, invokeId, request},
         [&](IFdtCommunication& parent, VARIANT_BOOL* accepted) {
             // Fetched inside the call, so it belongs to the thread that makes the request. The
             // value is there, because Initialize creates the sink thread before it lets Verify
             // pass.
             const com::Ptr<IFdtCommunicationEvents> sink = m_sinkThread.value().GetSinkForThread();
             return parent.ConnectRequest(sink.Get(), Bstr(invokeId), Bstr(protocolId), Bstr(request), accepted);
         });
}

void CCommunicationProvider::DisconnectRequest(const std::wstring& invokeId, const std::wstring& request)
{
    Send("CCommunicationProvider::DisconnectRequest", DtmCall::DisconnectRequest, {Kind::Disconnect, invokeId, request},
         [&](IFdtCommunication& parent, VARIANT_BOOL* accepted) {
             return parent.DisconnectRequest(Bstr(invokeId), Bstr(request), accepted);
         });
}

void CCommunicationProvider::TransactionRequest(const std::wstring& invokeId, const std::wstring& request,
                                                KeepPending keep)
{
    Send("CCommunicationProvider::TransactionRequest", DtmCall::TransactionRequest,
         {Kind::Transaction, invokeId, request, keep == KeepPending::Yes},
         [&](IFdtCommunication& parent, VARIANT_BOOL* accepted) {
             return parent.TransactionRequest(Bstr(invokeId), Bstr(request), accepted);
         });
}

void CCommunicationProvider::Send(const CLocation& location, DtmCall call, const CRequestRecord& record,
                                  const ParentCall& send)
{
    Verify(location, call);
    {
        const std::scoped_lock lock(m_mutex);
        // A first look, so that a hopeless request fails before the parent is fetched. It settles
        // nothing, as the lock is released again; Register repeats it.
        RequireConnectionFor(location, record);
    }
    const com::Ptr<IFdtCommunication> parent = RequireParent(location);
    // Must come before the call: the answer may arrive while the parent is still in it, and
    // Complete ignores an answer whose id isn't pending.
    Register(location, record);
    // A transaction leaves the connection as it is, so there is nothing to tell.
    if (record.kind != Kind::Transaction)
        TellOfTheConnection();

    VARIANT_BOOL accepted = VARIANT_FALSE;
    const HRESULT result = com::Guard([&] { return send(*parent.Get(), &accepted); });
    // Both are needed: a call that succeeds with VARIANT_FALSE is a refusal and ends as
    // RequestDenied, while a failed HRESULT ends as ComException.
    if (SUCCEEDED(result) && com::IsVariantTrue(accepted))
        return;
    // Undone before the throw, so that a refused connect doesn't leave the state at Connecting. If
    // an abort has already taken the entry, this does nothing.
    DropPendingRequest(record.invokeId);
    CheckParentCall(location, result);
    throw CBaseException(location, ErrorCode::RequestDenied);
}

void CCommunicationProvider::Verify(const CLocation& location, DtmCall call) const
{
    // The lock lasts only for this if statement, so the status object is called without it.
    if (const std::scoped_lock lock(m_mutex); !m_initialized)
        throw CBaseException(location, ErrorCode::NotInitialized);
    m_status.VerifyCondition(call);
}

void CCommunicationProvider::RequireConnectionFor(const CLocation& location, const CRequestRecord& record) const
{
    // The caller must hold the lock, as this reads the flag and the reference.
    if (!m_initialized)
        throw CBaseException(location, ErrorCode::NotInitialized);
    if (record.kind == Kind::Connect && !m_reference.empty())
        throw CBaseException(location, AlreadyConnected);
    // The reference decides, not the state: it stays set until a disconnect succeeds.
    if (record.kind != Kind::Connect && m_reference.empty())
        throw CBaseException(location, ErrorCode::InvalidCommunicationReference);
}

// The connection may have been aborted while the parent was fetched, and nothing would end a request made after that.
void CCommunicationProvider::Register(const CLocation& location, const CRequestRecord& record)
{
    const std::scoped_lock lock(m_mutex);
    RequireConnectionFor(location, record);
    // An id that is still pending would have its record replaced, so requests that wait at the
    // same time need different ids.
    m_pending[record.invokeId] = record;
    if (record.kind == Kind::Connect) {
        m_state = ConnectionState::Connecting;
        // HandleAbort compares this count before and after it calls the handler: if it went from 3
        // to 4, the requests now pending belong to a new connection and are left alone.
        ++m_connectCount;
    } else if (record.kind == Kind::Disconnect) {
        m_state = ConnectionState::Disconnecting;
    }
}

com::Ptr<IFdtCommunication> CCommunicationProvider::RequireParent(const CLocation& location) const
{
    com::Ptr<IFdtCommunication> parent = m_access.GetCommunication();
    if (!parent)
        throw CBaseException(location, ErrorCode::InvalidCommunicationPointer);
    return parent;
}

WaitResult CCommunicationProvider::WaitForResponse(const std::wstring& invokeId, CRequestRecord& record,
                                                   DWORD milliseconds)
{
    // Goes in as the description of what to wait for and comes out as the answer.
    record = {Kind::Any, invokeId};
    const WaitResult result = m_waiter.Wait(record, milliseconds);
    // Only a timeout needs the cleanup below, and without an id there is no single request to give
    // up.
    if (result != WaitResult::Timeout || invokeId.empty())
        return result;
    {
        const std::scoped_lock lock(m_mutex);
        // Such a request outlives the timeout, so a later wait can still get its answer; Complete
        // leaves it pending as well.
        if (const auto pending = m_pending.find(invokeId); pending != m_pending.end() && pending->second.keepPending)
            return result;
    }
    // Dropped first, then cleared from the queue: the other way round, an answer that came in
    // between would stay queued with nobody waiting for it.
    DropPendingRequest(invokeId);
    m_waiter.RemoveQueued(invokeId);
    return result;
}

// Puts the connection back to where it was before the request.
std::optional<CRequestRecord> CCommunicationProvider::DropPendingRequest(const std::wstring& invokeId)
{
    std::unique_lock lock(m_mutex);
    // Whoever extracts the entry owns the record, so of two threads that give up the same request,
    // one gets nullopt and changes nothing.
    auto entry = m_pending.extract(invokeId);
    if (!entry)
        return std::nullopt;
    const Kind kind = entry.mapped().kind;
    if (kind == Kind::Connect)
        SetConnection(ConnectionState::NotConnected);
    else if (kind == Kind::Disconnect)
        UndoDisconnect();
    // The calls below need the lock released: the handler may wait for another thread, and
    // EndConnectionGivenUpOnceDecided takes this non-recursive mutex itself.
    lock.unlock();

    if (kind != Kind::Transaction)
        TellOfTheConnection();
    // Connections opened for earlier, abandoned connects are held back while a connect is under
    // way, so its end is the moment to deal with them.
    if (kind == Kind::Connect)
        EndConnectionGivenUpOnceDecided();
    return std::move(entry.mapped());
}

void CCommunicationProvider::Abort(const std::wstring& text)
{
    const CLocation location = "CCommunicationProvider::Abort";
    Verify(location, DtmCall::Abort);
    // Without a parent this throws before the connection is touched.
    AbortAtParent(RequireParent(location).Get(), text);
}

void CCommunicationProvider::SendAbortDocument()
{
    // Skips Verify, which would throw here when Terminate calls, as the provider no longer counts
    // as initialized by then.
    const std::wstring reference = GetCommunicationReference();
    if (reference.empty())
        return;
    // The parent may be null, which AbortAtParent allows for. The temporary pointer lives until
    // the call returns.
    AbortAtParent(m_access.GetCommunication().Get(), AbortDocument(reference));
}

std::wstring CCommunicationProvider::AbortDocument(const std::wstring& reference)
{
    return L"<?xml version='1.0' ?><FDT>\t<Abort communicationReference='" + xml::Escape(reference) + L"' /></FDT>";
}

// The connection ends here first: a job that wakes must not send on it, for the parent would never answer.
void CCommunicationProvider::AbortAtParent(IFdtCommunication* parent, const std::wstring& text)
{
    {
        const std::scoped_lock lock(m_mutex);
        // This also remembers the reference as ended, so that a late abort from the parent that
        // names it isn't taken for a new connection's.
        SetConnection(ConnectionState::NotConnected);
        AbortPendingRequests();
    }
    // Even with no parent to tell, the connection has ended on this side and the waiting jobs have
    // been woken.
    if (parent)
        parent->Abort(Bstr(text));
    TellOfTheConnection();
}

std::wstring CCommunicationProvider::GetSupportedProtocols()
{
    const CLocation location = "CCommunicationProvider::GetSupportedProtocols";
    // Needs no connection, so the protocols can be asked for before the first connect.
    Verify(location, DtmCall::GetSupportedProtocols);
    Bstr protocols;
    CheckParentCall(location, RequireParent(location)->GetSupportedProtocols(protocols.Put()));
    return com::ToString(protocols);
}

void CCommunicationProvider::SequenceBegin() const
{
    RefuseSequence("CCommunicationProvider::SequenceBegin", DtmCall::SequenceBegin);
}

void CCommunicationProvider::SequenceStart() const
{
    RefuseSequence("CCommunicationProvider::SequenceStart", DtmCall::SequenceStart);
}

void CCommunicationProvider::SequenceEnd() const
{
    RefuseSequence("CCommunicationProvider::SequenceEnd", DtmCall::SequenceEnd);
}

void CCommunicationProvider::RefuseSequence(const CLocation& location, DtmCall call) const
{
    // Comes first, so a call in the wrong state gets that error rather than NotSupported.
    m_status.VerifyCondition(call);
    throw CBaseException(location, ErrorCode::NotSupported);
}
