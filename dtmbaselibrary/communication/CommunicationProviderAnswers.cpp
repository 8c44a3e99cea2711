#include "dtmbaselibrary/communication/CommunicationProvider.h"

#include "dtmbaselibrary/communication/CommunicationReference.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

namespace {

constexpr wchar_t NullReference[] = L"00000000-0000-0000-0000-000000000000";

SchemaVersion ReadParentVersion(const std::wstring& text)
{
    const xml::Document document =
        GetXMLLoader().LoadFromString(text, Validation::Off, {{L"dtmInfo", FdtNamespace::Information}});
    const auto part = [&](const std::wstring& name) {
        const std::wstring value =
            CXMLUtilities::GetAttributeValue(document, L"//dtmInfo:FDTVersion", name, Presence::Optional);
        return static_cast<long>(CConversions::to_ulong(value));
    };
    return {part(L"major"), part(L"minor"), part(L"release"), part(L"build")};
}

// Empty when the answer names no connection, or can't be read.
std::wstring ReadReference(const std::wstring& tag, const std::wstring& answer)
{
    std::wstring reference;
    LogErrors(tag, "", [&] {
        reference = ExtractCommunicationReference(GetXMLLoader().LoadFromString(answer, Validation::Off));
    });
    return reference == NullReference ? std::wstring() : reference;
}

// An answer that can't be read counts as one.
bool HasCommunicationError(const std::wstring& tag, const std::wstring& answer)
{
    bool hasError = true;
    LogErrors(tag, "", [&] {
        const xml::Document document = GetXMLLoader().LoadFromString(answer, Validation::Off);
        hasError = !CXMLUtilities::GetNodeValue(document, L"//@communicationError", Presence::Optional).empty();
    });
    return hasError;
}

} // namespace

void CCommunicationProvider::OnAbort(const std::wstring& reference)
{
    LogErrors(m_status.GetTag(), "", [&] { HandleAbort(reference); });
}

void CCommunicationProvider::HandleAbort(const std::wstring& reference)
{
    // The connection is gone before the children hear of it: the decision that their end brings sees why, tells the
    // frame that the parent aborted, and sends nothing back for the connection; a child that connects meanwhile makes a
    // new one.
    std::unique_lock lock(m_mutex);
    if (!m_initialized || !IsAbortOfThisConnection(reference))
        return;
    SetConnection(ConnectionState::Aborted);
    const unsigned connection = m_connectCount;
    lock.unlock();

    if (IJobHandlerBase* target = m_abortTarget)
        target->AbortAllConnections(NotifyRequesters::Yes);

    lock.lock();
    if (connection == m_connectCount) // else the requests waiting now are the new connection's
        AbortPendingRequests();
    lock.unlock();
    TellOfTheConnection();
    EndConnectionGivenUpOnceDecided();
}

// While a connect waits for its answer, the parent may abort the connection that it was about to give: an abort that
// names no connection before ends that connect. So does one that names the last connection, as a parent that gives
// every connection the same reference would, and which then never answers the connect: should it be a late abort of
// that connection instead, the connect fails and the connection that its answer opens is ended.
bool CCommunicationProvider::IsAbortOfThisConnection(const std::wstring& reference) const
{
    if (m_state == ConnectionState::Connecting && m_reference.empty())
        return (!m_endedReferences.empty() && reference == m_endedReferences.back()) ||
               std::ranges::find(m_endedReferences, reference) == m_endedReferences.end();
    return reference == m_reference;
}

void CCommunicationProvider::OnConnectResponse(const std::wstring& invokeId, const std::wstring& response)
{
    HandleAnswer(invokeId, [&] { HandleConnectResponse(invokeId, {}, response); });
}

void CCommunicationProvider::OnConnectResponseWithVersion(const std::wstring& invokeId, const std::wstring& version,
                                                          const std::wstring& response)
{
    HandleAnswer(invokeId, [&] { HandleConnectResponse(invokeId, ReadParentVersion(version), response); });
}

void CCommunicationProvider::HandleConnectResponse(const std::wstring& invokeId, const SchemaVersion& version,
                                                   const std::wstring& response)
{
    m_parentVersion.Set(version);
    const std::wstring reference = ReadReference(m_status.GetTag(), response);
    const bool pending = Complete(invokeId, response, [&] {
        SetConnection(reference.empty() ? ConnectionState::NotConnected : ConnectionState::Connected, reference);
    });
    if (!pending && !reference.empty())
        EndConnectionGivenUp(reference);
    EndConnectionGivenUpOnceDecided();
}

// The answer to a connect that was given up, by a release or an abort, opened a connection that nobody would ever
// use or end. While another connect waits for its answer, a parent that gives every connection the same reference may
// be giving it that one: the parent would take its end for the end of the connect under way, and never answer it.
// That connect's end decides, and each connection so opened meanwhile is ended then unless the connect got it.
void CCommunicationProvider::EndConnectionGivenUp(const std::wstring& reference)
{
    {
        const std::scoped_lock lock(m_mutex);
        if (reference == m_reference)
            return;
        if (m_state == ConnectionState::Connecting && m_reference.empty()) {
            if (std::ranges::find(m_connectionsGivenUp, reference) == m_connectionsGivenUp.end())
                m_connectionsGivenUp.push_back(reference);
            return;
        }
    }
    com::Ptr<IFdtCommunication> parent = m_access.GetCommunication();
    if (!parent)
        parent = m_parentOfConnectGivenUp.Get();
    m_parentOfConnectGivenUp.Reset();
    if (parent)
        parent->Abort(com::Bstr(AbortDocument(reference)));
}

void CCommunicationProvider::EndConnectionGivenUpOnceDecided()
{
    std::vector<std::wstring> references;
    {
        const std::scoped_lock lock(m_mutex);
        if (m_state == ConnectionState::Connecting && m_reference.empty())
            return;
        references = std::exchange(m_connectionsGivenUp, {});
    }
    for (const std::wstring& reference : references)
        EndConnectionGivenUp(reference);
}

void CCommunicationProvider::OnDisconnectResponse(const std::wstring& invokeId, const std::wstring& response)
{
    HandleAnswer(invokeId, [&] {
        const bool failed = HasCommunicationError(m_status.GetTag(), response);
        Complete(invokeId, response, [&] { failed ? UndoDisconnect() : SetConnection(ConnectionState::NotConnected); });
    });
}

void CCommunicationProvider::OnTransactionResponse(const std::wstring& invokeId, const std::wstring& response)
{
    HandleAnswer(invokeId, [&] { Complete(invokeId, response, {}); });
}

// The requester waits without a time limit, so it is woken also when its answer can't be handled.
void CCommunicationProvider::HandleAnswer(const std::wstring& invokeId, const std::function<void()>& handle)
{
    if (LogErrors([this] { return m_status.GetTag(); }, "", handle))
        return;
    if (std::optional<CRequestRecord> record = DropPendingRequest(invokeId)) {
        record->MarkAborted();
        m_waiter.Post(std::move(*record));
    }
}

// Settle runs under the lock. An answer to a request that isn't pending is ignored, and false.
bool CCommunicationProvider::Complete(const std::wstring& invokeId, const std::wstring& response,
                                      const std::function<void()>& settle)
{
    std::unique_lock lock(m_mutex);
    const auto pending = m_pending.find(invokeId);
    if (pending == m_pending.end())
        return false;
    CRequestRecord record = pending->second;
    record.SetResponse(response);
    if (!record.keepPending)
        m_pending.erase(pending);
    if (settle) {
        settle();
        lock.unlock();
        TellOfTheConnection();
    }
    m_waiter.Post(std::move(record));
    return true;
}
