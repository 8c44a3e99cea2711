/*
 * Carries a request on an existing connection from acceptance to delivery. InitializeAt checks the
 * reference and asks Take whether the connection accepts the request, ExecuteAt runs DoExecute and
 * turns an error into a response, and Deliver calls the requester. The job keeps the reference,
 * not the connection, and looks it up again when it runs.
 */
#include "dtmbaselibrary/communication/ConnectionJobBase.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "platform/com/Automation.h"

bool CConnectionJobBase::MatchesConnection(const std::wstring& reference) const
{
    return reference.empty() || reference == m_reference;
}

void CConnectionJobBase::InitializeAt(const CLocation& location, const std::wstring& invokeId,
                                      const std::wstring& reference)
{
    // Refused here because an empty reference stands for all connections in MatchesConnection.
    if (reference.empty())
        throw CBaseException(location, ErrorCode::InvalidArgument);
    SetInvokeId(location, invokeId);
    m_reference = reference;
    const std::shared_ptr<CConnection> connection = GetEnvironment().GetConnectionList().Find(reference);
    if (!connection || !Take(connection))
        throw CBaseException(location, ErrorCode::InvalidCommunicationReference);
}

void CConnectionJobBase::ExecuteAt(const CLocation& location)
{
    const std::shared_ptr<CConnection> connection = GetEnvironment().GetConnectionList().Find(m_reference);
    if (!connection) // lost, and its requester told, since it took the request
        return;
    // The local shared pointer keeps the connection alive during DoExecute, even if another thread
    // takes it off the list.
    const CBaseException error = CollectErrors(location, [&] { DoExecute(*connection); });
    if (error.IsSet())
        PostResponse(ReportFailure(error));
}

void CConnectionJobBase::Deliver(const CConnection& connection, Event event) const
{
    LogErrors(GetEnvironment().GetTag(), "", [&] {
        HRESULT reached = S_OK;
        const com::Ptr<IFdtCommunicationEvents> requester = connection.GetCommunication(reached);
        // A requester out of reach ends in the log like a failed call: the caller gets no error
        // and the response is not sent again.
        com::Check(reached);
        if (requester)
            com::Check((requester.Get()->*event)(com::Bstr(GetInvokeId()), com::Bstr(GetResponse())));
    });
}
