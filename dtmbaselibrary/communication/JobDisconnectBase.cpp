/*
 * Carries one disconnect from its claim on the connection, through the execution, to the answer,
 * after which the requester is let go.
 */
#include "dtmbaselibrary/communication/JobDisconnectBase.h"

void CJobDisconnectBase::InitializeBase(const std::wstring& invokeId, const std::wstring& reference)
{
    InitializeAt("CJobDisconnectBase::InitializeBase", invokeId, reference);
}

CJobDisconnectBase::~CJobDisconnectBase()
{
    // Empty once Execute has begun, so only a job that is dropped before then gives its claim
    // back.
    if (const std::shared_ptr<CConnection> connection = m_taken.lock())
        connection->GiveBackDisconnect();
}

bool CJobDisconnectBase::Take(const std::shared_ptr<CConnection>& connection)
{
    if (!connection->TakeDisconnect())
        return false;
    m_taken = connection;
    return true;
}

void CJobDisconnectBase::Execute()
{
    m_taken.reset();
    ExecuteAt("CJobDisconnectBase::Execute");
}

void CJobDisconnectBase::PostResponse(std::wstring response)
{
    // Marked before the answer is queued: an abort takes only open connections, and so leaves this
    // one listed for Finish to answer.
    if (const auto connection = GetEnvironment().GetConnectionList().Find(GetCommunicationReference()))
        connection->SetClosing();
    QueueResponse(std::move(response));
}

void CJobDisconnectBase::Finish()
{
    // A connection that has already left the list gets no answer here.
    if (const auto connection = GetEnvironment().GetConnectionList().Remove(GetCommunicationReference())) {
        Deliver(*connection, &IFdtCommunicationEvents::OnDisconnectResponse);
        connection->LetGoOfRequester();
    }
}
