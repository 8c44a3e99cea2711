#include "dtmbaselibrary/communication/JobDestroyConnection.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "platform/com/Automation.h"

// A connection that its requester never heard of is still its connect's, which ends it after its answer.
void CJobDestroyConnection::Finish()
{
    TellRequester();
    if (m_connection->IsKnownToRequester())
        m_connection->LetGoOfRequester();
}

void CJobDestroyConnection::TellRequester()
{
    const std::optional<std::wstring> tag = std::exchange(m_tag, std::nullopt);
    if (!tag || !m_connection->IsKnownToRequester())
        return;
    if (const com::Ptr<IFdtCommunicationEvents> requester = m_connection->GetCommunication()) {
        const CBaseException error = CollectErrors(
            "CJobHandlerBase::SendOnAbort", [&] { com::Check(requester->OnAbort(com::Bstr(m_connection->GetId()))); });
        if (error.IsSet())
            LogException(*tag, error);
    }
}
