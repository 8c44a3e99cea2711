#include "dtmbaselibrary/communication/JobDestroyConnection.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "platform/com/Automation.h"

void CJobDestroyConnection::Finish()
{
    TellRequester();
    m_connection->DetachFromThread();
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
