/*
 * Runs an exchange through the connection job base and delivers the outcome as
 * OnTransactionResponse, provided that the connection list still holds the communication reference
 * when the job finishes.
 */
#include "dtmbaselibrary/communication/JobTransactionBase.h"

void CJobTransactionBase::InitializeBase(const std::wstring& invokeId, const std::wstring& reference)
{
    InitializeAt("CJobTransactionBase::InitializeBase", invokeId, reference);
}

void CJobTransactionBase::Execute()
{
    ExecuteAt("CJobTransactionBase::Execute");
}

void CJobTransactionBase::Finish()
{
    if (const auto connection = GetEnvironment().GetConnectionList().Find(GetCommunicationReference()))
        Deliver(*connection, &IFdtCommunicationEvents::OnTransactionResponse);
}
