/*
 * Keeps a job's invoke id and its one answer, and turns an exception into the text of an answer.
 */
#include "dtmbaselibrary/communication/CommonJobBase.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"

void CCommonJobBase::SetInvokeId(const CLocation& location, const std::wstring& invokeId)
{
    if (invokeId.empty())
        throw CBaseException(location, ErrorCode::InvalidArgument);
    m_invokeId = invokeId;
}

void CCommonJobBase::QueueResponse(std::wstring response)
{
    if (HasResponse())
        return;
    // The flag and the text are set before the job is queued, so they are complete whenever the
    // handler comes to finish it.
    m_hasResponse = true;
    m_response = std::move(response);
    m_environment.QueueFinish(shared_from_this());
}

std::wstring CCommonJobBase::ReportFailure(const CBaseException& error) const
{
    // The details already are the answer, so they go out unchanged and unlogged.
    if (error.GetErrorCode() == ErrorCode::FdtCommunicationError)
        return error.GetDetails();
    const std::wstring tag = m_environment.GetTag();
    LogException(tag, error);
    return CreateCommunicationErrorXML(CommunicationError::UnknownError, tag);
}
