/*
 * Starts and stops the provider and keeps the state of its one connection. Initialize opens the
 * gate for requests as its last step, and Terminate closes it as its first, before it aborts the
 * connection and forgets what is pending. State, reference and pending requests change under
 * m_mutex, and the job handler is told after the lock is released.
 */
#include "dtmbaselibrary/communication/CommunicationProvider.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"

#include <algorithm>

void CCommunicationProvider::Initialize(const std::shared_ptr<void>& owner)
{
    RethrowErrors("CCommunicationProvider::Initialize", [&] {
        // Made once and kept through Terminate, so a later Initialize uses it again. The pointer
        // passed in leads to this object but shares ownership of the owner.
        if (!m_sinkThread)
            m_sinkThread.emplace(std::shared_ptr<ICommunicationEvents>(owner, this), m_status.GetTag());
        m_waiter.SetEnabled(true);
        const std::scoped_lock lock(m_mutex);
        m_initialized = true;
    });
}

void CCommunicationProvider::Terminate()
{
    {
        const std::scoped_lock lock(m_mutex);
        // Of two calls only the first goes on. From here Register refuses new requests, so
        // m_pending can't grow during the steps below.
        if (!std::exchange(m_initialized, false))
            return;
    }
    LogErrors(m_status.GetTag(), "", [this] { SendAbortDocument(); });
    m_waiter.SetEnabled(false);
    bool connectGivenUp = false;
    {
        // A connect that the parent has left unanswered would keep the DTM from releasing its communication.
        const std::scoped_lock lock(m_mutex);
        // Has to be found out before the clear below. SendAbortDocument does nothing while there
        // is no reference, so a connect under way may still be pending here.
        connectGivenUp = std::ranges::any_of(
            m_pending, [](const auto& entry) { return entry.second.kind == CRequestRecord::Kind::Connect; });
        m_pending.clear();
        SetConnection(ConnectionState::NotConnected);
    }
    LogErrors(m_status.GetTag(), "", [this] { EndConnectionGivenUpOnceDecided(); });
    // Its answer may still come, when the DTM no longer knows its parent, and open a connection to be ended then.
    if (connectGivenUp)
        LogErrors(m_status.GetTag(), "", [this] { m_parentOfConnectGivenUp.Reset(m_access.GetCommunication().Get()); });
    m_waiter.ClearQueue();
    TellOfTheConnection();
    DetachFromThread();
}

void CCommunicationProvider::ResetRequests()
{
    const std::scoped_lock lock(m_mutex);
    m_pending.clear();
    m_waiter.ClearQueue();
}

bool CCommunicationProvider::IsOnline() const
{
    const std::scoped_lock lock(m_mutex);
    // While a disconnect waits for its answer this is false, although the reference is still set.
    return m_initialized && m_state == ConnectionState::Connected;
}

ConnectionState CCommunicationProvider::GetConnectionState() const
{
    const std::scoped_lock lock(m_mutex);
    return m_state;
}

std::wstring CCommunicationProvider::GetCommunicationReference() const
{
    const std::scoped_lock lock(m_mutex);
    return m_reference;
}

void CCommunicationProvider::SetConnection(ConnectionState state, const std::wstring& reference)
{
    constexpr size_t Remembered = 16;
    // Going from "A" to empty remembers "A"; setting "A" again remembers nothing. The seventeenth
    // entry pushes out the oldest.
    if (!m_reference.empty() && m_reference != reference) {
        m_endedReferences.push_back(m_reference);
        if (m_endedReferences.size() > Remembered)
            m_endedReferences.pop_front();
    }
    m_state = state;
    m_reference = reference;
}

void CCommunicationProvider::UndoDisconnect()
{
    // An abort may have ended the connection meanwhile, and that must not be turned back into
    // Connected.
    if (m_state == ConnectionState::Disconnecting)
        m_state = ConnectionState::Connected;
}

void CCommunicationProvider::AbortPendingRequests()
{
    // The map is emptied first, so a late answer to one of these requests finds nothing pending
    // and is ignored.
    for (auto& [invokeId, record] : std::exchange(m_pending, {})) {
        record.MarkAborted();
        m_waiter.Post(std::move(record));
    }
}

void CCommunicationProvider::TellOfTheConnection()
{
    if (IJobHandlerBase* handler = m_abortTarget)
        handler->OnWayToTheBusChanged();
}
