#include "dtmbaselibrary/communication/JobDisconnectBase.h"

void CJobDisconnectBase::InitializeBase(const std::wstring& invokeId, const std::wstring& reference)
{
    InitializeAt("CJobDisconnectBase::InitializeBase", invokeId, reference);
}

void CJobDisconnectBase::Execute()
{
    ExecuteAt("CJobDisconnectBase::Execute");
}

void CJobDisconnectBase::PostResponse(std::wstring response)
{
    if (const auto connection = GetEnvironment().GetConnectionList().Find(GetCommunicationReference()))
        connection->SetClosing();
    QueueResponse(std::move(response));
}

void CJobDisconnectBase::Finish()
{
    if (const auto connection = GetEnvironment().GetConnectionList().Remove(GetCommunicationReference())) {
        Deliver(*connection, &IFdtCommunicationEvents::OnDisconnectResponse);
        connection->DetachFromThread();
    }
}
