#include "dtmbaselibrary/communication/CommunicationProvider.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"

#include <algorithm>

void CCommunicationProvider::Initialize(const std::shared_ptr<void>& owner)
{
    RethrowErrors("CCommunicationProvider::Initialize", [&] {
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
        if (!std::exchange(m_initialized, false))
            return;
    }
    LogErrors(m_status.GetTag(), "", [this] { SendAbortDocument(); });
    m_waiter.SetEnabled(false);
    bool connectGivenUp = false;
    {
        // A connect that the parent has left unanswered would keep the DTM from releasing its communication.
        const std::scoped_lock lock(m_mutex);
        connectGivenUp = std::ranges::any_of(
            m_pending, [](const auto& entry) { return entry.second.kind == CRequestRecord::Kind::Connect; });
        m_pending.clear();
        SetConnection(ConnectionState::NotConnected);
    }
    // Its answer may still come, when the DTM no longer knows its parent, and open a connection to be ended then.
    if (connectGivenUp)
        LogErrors(m_status.GetTag(), "", [this] { m_parentOfConnectGivenUp.Reset(m_access.GetCommunication().Get()); });
    m_waiter.ClearQueue();
    UpdateDtmState();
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
    const bool dtmIsOnline = m_status.GetState() == DtmState::Online;
    const std::scoped_lock lock(m_mutex);
    return m_initialized && dtmIsOnline && m_state == ConnectionState::Connected;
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
    if (m_state == ConnectionState::Disconnecting)
        m_state = ConnectionState::Connected;
}

void CCommunicationProvider::AbortPendingRequests()
{
    for (auto& [invokeId, record] : std::exchange(m_pending, {})) {
        record.MarkAborted();
        m_waiter.Post(std::move(record));
    }
}

DtmState CCommunicationProvider::GetDueDtmState() const
{
    switch (GetConnectionState()) {
    case ConnectionState::Connecting: return DtmState::GoingOnline;
    case ConnectionState::Connected: return DtmState::Online;
    case ConnectionState::Disconnecting: return DtmState::GoingOffline;
    default: return DtmState::CommunicationSet;
    }
}

// Another thread may change the connection while the frame is being told, so this goes on until the two agree.
void CCommunicationProvider::UpdateDtmState(const std::wstring& reason)
{
    for (std::optional<DtmState> told; told != GetDueDtmState() && IsCommunicationState(m_status.GetState());) {
        const DtmState due = GetDueDtmState();
        LogErrors([this] { return m_status.GetTag(); }, "",
                  [&] {
                      if (due == DtmState::GoingOnline && m_status.GetState() != due)
                          m_status.SetState(DtmState::CommunicationSet);
                      if (due == DtmState::Online && m_status.GetState() == DtmState::CommunicationSet)
                          m_status.SetState(DtmState::GoingOnline);
                      m_status.SetState(due, Transition::Checked, due == DtmState::CommunicationSet ? reason : L"");
                  });
        told = due;
    }
}
