/*
 * Passes communication and scan calls on to the job handler. Forward checks the DTM's state,
 * fetches the handler and runs the method's lambda, which converts the BSTR arguments and calls
 * the handler; the handler's answer becomes the result flag. The channel's context goes with each
 * call, and only ConnectRequest adds a check of its own.
 */
#include "dtmbaselibrary/communication/Channel.h"

using com::ToString;

template <class Request>
HRESULT CChannel::Forward(const CLocation& location, DtmCall call, VARIANT_BOOL* result,
                          Request&& request) const noexcept
{
    // The handler is fetched inside the work, so a wrong state or a missing handler ends as a
    // logged false and no exception crosses the COM boundary.
    return ReturnFlag(location, result, [&] { return request(JobHandler(location, call)); });
}

IJobHandlerBase& CChannel::JobHandler(const CLocation& location, DtmCall call) const
{
    // Comes before the test for a handler, so a call at the wrong time is reported as such even on
    // a channel without one.
    m_dtm.status.VerifyCondition(call);
    if (!m_data.jobHandler)
        throw CBaseException(location, ErrorCode::NotInitialized);
    return *m_data.jobHandler;
}

HRESULT CChannel::Decline(VARIANT_BOOL* result)
{
    // Runs outside Guarded, so declining leaves no log entry.
    return com::Return(result, [] { return VARIANT_FALSE; });
}

HRESULT CChannel::Abort(BSTR request)
{
    const CLocation location = "CChannel::Abort";
    // There is no result flag here, so Guarded and JobHandler are used without Forward. A failure
    // shows only in the log, as the answer is S_OK in any case.
    Guarded(location, [&] { JobHandler(location, DtmCall::Abort).Abort(ToString(request), m_data.context); });
    return S_OK;
}

HRESULT CChannel::ConnectRequest(IFdtCommunicationEvents* requester, BSTR invokeId, BSTR protocolId, BSTR request,
                                 VARIANT_BOOL* result)
{
    const CLocation location = "CChannel::ConnectRequest";
    return Forward(location, DtmCall::ConnectRequest, result, [&](IJobHandlerBase& handler) {
        const std::wstring protocol = ToString(protocolId);
        // The later requests carry no protocol id, so the channel can check it only here.
        if (!IsProtocolSupported(protocol))
            throw CBaseException(location, ErrorCode::ProtocolNotSupported, protocol);
        // The channel takes no reference on the requester. By COM's rules a handler that uses it
        // after this call must hold its own.
        return handler.ConnectRequest(requester, ToString(invokeId), protocol, ToString(request), m_data.context);
    });
}

HRESULT CChannel::DisconnectRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result)
{
    return Forward("CChannel::DisconnectRequest", DtmCall::DisconnectRequest, result, [&](IJobHandlerBase& handler) {
        return handler.DisconnectRequest(ToString(invokeId), ToString(request), m_data.context);
    });
}

HRESULT CChannel::TransactionRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result)
{
    return Forward("CChannel::TransactionRequest", DtmCall::TransactionRequest, result, [&](IJobHandlerBase& handler) {
        return handler.TransactionRequest(ToString(invokeId), ToString(request), m_data.context);
    });
}

HRESULT CChannel::ScanRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result)
{
    return Forward("CChannel::ScanRequest", DtmCall::ChannelScanRequest, result, [&](IJobHandlerBase& handler) {
        return handler.ChannelScanRequest(ToString(invokeId), ToString(request), m_data.context);
    });
}

HRESULT CChannel::ScanRequest(BSTR invokeId, VARIANT_BOOL* result)
{
    // Shares its name with the scan above but has no request document, and goes by a different
    // state check and handler method.
    return Forward("CChannel::ScanRequest", DtmCall::SubTopologyScanRequest, result, [&](IJobHandlerBase& handler) {
        return handler.SubTopologyScanRequest(ToString(invokeId), m_data.context);
    });
}

HRESULT CChannel::CancelAction(BSTR invokeId, VARIANT_BOOL* result)
{
    return Forward("CChannel::CancelAction", DtmCall::ChannelScanCancelAction, result,
                   [&](IJobHandlerBase& handler) { return handler.CancelAction(ToString(invokeId), m_data.context); });
}
