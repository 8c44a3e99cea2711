/*
 * Ties a requester's callback interface to a new id and gives each caller a pointer for its own
 * thread. The attached thread reuses its cached proxy, while other threads fetch one from
 * m_requester at each call. The stage changes by compare-exchange, so of two competing disconnects
 * one wins.
 */
#include "dtmbaselibrary/communication/Connection.h"

#include "dtmbaselibrary/foundation/IdGenerator.h"

CConnection::CConnection(IFdtCommunicationEvents& requester)
    : m_requester(&requester), m_id(CIdGenerator::CreateGuidString())
{}

com::Ptr<IFdtCommunicationEvents> CConnection::GetCommunication(HRESULT& answer) const
{
    answer = S_OK;
    // The thread id is tested first, so that other threads don't touch m_attached, which is not
    // atomic.
    if (m_attachedThread == GetCurrentThreadId() && m_attached)
        return m_attached;
    return m_requester.Get(answer);
}

com::Ptr<IFdtCommunicationEvents> CConnection::GetCommunication() const
{
    HRESULT ignored = S_OK;
    return GetCommunication(ignored);
}

std::wstring CConnection::GetValue(const std::wstring& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::wstring() : found->second;
}

DWORD CConnection::AttachToThread()
{
    // Stored before the thread id is set, since the id is what makes GetCommunication use it.
    m_attached = GetCommunication();
    return m_attachedThread = GetCurrentThreadId();
}

void CConnection::LetGoOfRequester()
{
    m_requester.Reset();
    m_attachedThread = 0;
    m_attached.Reset();
}

bool CConnection::TakeDisconnect()
{
    Stage open = Stage::Open;
    return m_stage.compare_exchange_strong(open, Stage::Disconnecting);
}

void CConnection::GiveBackDisconnect()
{
    Stage disconnecting = Stage::Disconnecting;
    // Has an effect from Disconnecting alone: a connection that has become Closing meanwhile stays
    // so.
    m_stage.compare_exchange_strong(disconnecting, Stage::Open);
}
