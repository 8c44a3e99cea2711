#pragma once

#include "dtmbaselibrary/communication/IJobEnvironment.h"
#include "dtmbaselibrary/foundation/BaseException.h"

// What the jobs for all requests share. Make a job with std::make_shared.
//
// A device's job implements DoExecute of one of the derived bases, and ends it in one of three ways: it posts its
// answer; it throws FdtCommunicationError with the answer as details; or it throws anything else, which is logged and
// answered as an unknown error.
//
// A requester may release the DTM while it takes its answer, so Finish leaves the environment alone after that call.
// What is left to do then, the handler asks of the job, if it lives.
class CCommonJobBase : public IJob, public std::enable_shared_from_this<CCommonJobBase> {
public:
    bool MatchesConnection(const std::wstring& /*reference*/) const override { return false; }

protected:
    explicit CCommonJobBase(IJobEnvironment& environment) : m_environment(environment) {}

    IJobEnvironment& GetEnvironment() const { return m_environment; }

    const std::wstring& GetInvokeId() const { return m_invokeId; }
    void SetInvokeId(const CLocation& location, const std::wstring& invokeId);

    // A request has one answer: whatever is posted after the first is dropped.
    void QueueResponse(std::wstring response);
    bool HasResponse() const { return m_hasResponse; }
    const std::wstring& GetResponse() const { return m_response; }

    // The answer to a request whose DoExecute threw.
    std::wstring ReportFailure(const CBaseException& error) const;

private:
    IJobEnvironment& m_environment;
    std::wstring m_invokeId;
    std::wstring m_response;
    bool m_hasResponse = false;
};
