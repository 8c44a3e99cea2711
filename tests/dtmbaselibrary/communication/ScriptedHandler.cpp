/*
 * Supplies the jobs for connect, disconnect, transaction and scan requests, each of which answers
 * without a real device. A Create method builds the job, whose constructor takes what it needs
 * from the request; when the job executes, it passes its answer to Play, which runs the test's
 * scripts around it. An unusable request therefore fails while the job is created, and a throwing
 * script while it is executed. The jobs keep a reference to the handler, so it has to outlive
 * them.
 */
#include "tests/dtmbaselibrary/communication/ScriptedHandler.h"

#include "dtmbaselibrary/HART/HartXMLBuilder.h"
#include "dtmbaselibrary/HART/HartXMLExtractor.h"
#include "dtmbaselibrary/communication/JobConnectBase.h"
#include "dtmbaselibrary/communication/JobDisconnectBase.h"
#include "dtmbaselibrary/communication/JobScanBase.h"
#include "dtmbaselibrary/communication/JobTransactionBase.h"

namespace {

// Used for disconnect and transaction requests only: a connect ignores its request, and a scan
// passes the text on to its base class.
CHartXMLExtractor Read(const std::wstring& request)
{
    CHartXMLExtractor extractor;
    extractor.LoadXML(request);
    return extractor;
}

} // namespace

// The id of the connection serves both as the reference in the answer and as the argument of the
// scripts.
class ScriptedHandler::ConnectJob : public CJobConnectBase {
public:
    ConnectJob(ScriptedHandler& handler, const std::wstring& invokeId, IFdtCommunicationEvents& requester)
        : CJobConnectBase(handler), m_handler(handler)
    {
        InitializeBase(invokeId, &requester);
    }

private:
    void DoExecute(SchemaVersion& version) override
    {
        const std::wstring& id = GetConnection().GetId();
        m_handler.Play(id, [&] {
            // Set inside the answer, so after beforeAnswer has run: a script can still change
            // fdtVersion, and one that throws leaves the version untouched.
            version = m_handler.fdtVersion;
            PostResponse(true, CHartXMLBuilder::CreateConnectResponse(L"Tag", 5, false, id, 0));
        });
    }

    ScriptedHandler& m_handler;
};

class ScriptedHandler::DisconnectJob : public CJobDisconnectBase {
public:
    DisconnectJob(ScriptedHandler& handler, const std::wstring& invokeId, const CHartXMLExtractor& request)
        : CJobDisconnectBase(handler), m_handler(handler)
    {
        InitializeBase(invokeId, request.GetCommunicationReference());
        // The order matters: InitializeBase has already taken the communication reference when
        // this throws. The base part of the job is complete by then, so its destructor still runs,
        // and the failure hits a disconnect that has begun.
        if (request.Contains(L"/*/@unreadable"))
            throw CBaseException("DisconnectJob", ErrorCode::InvalidXmlFormat);
    }

private:
    void DoExecute(CConnection& connection) override
    {
        const std::wstring& id = connection.GetId();
        m_handler.Play(id, [&] { PostResponse(CHartXMLBuilder::CreateDisconnectResponse(id)); });
    }

    ScriptedHandler& m_handler;
};

// Answers with the data that it was sent.
class ScriptedHandler::TransactionJob : public CJobTransactionBase {
public:
    // Command and data are copied out now, because the extractor is a temporary of
    // CreateTransactionJob and is gone when DoExecute sends them back.
    TransactionJob(ScriptedHandler& handler, const std::wstring& invokeId, const CHartXMLExtractor& request)
        : CJobTransactionBase(handler), m_handler(handler), m_command(request.GetCommandNumber()),
          m_data(request.GetByteArray())
    {
        InitializeBase(invokeId, request.GetCommunicationReference());
    }

private:
    void DoExecute(CConnection& connection) override
    {
        const std::wstring& id = connection.GetId();
        m_handler.Play(id,
                       [&] { PostResponse(CHartXMLBuilder::CreateDataExchangeResponse(m_command, id, {}, m_data)); });
    }

    ScriptedHandler& m_handler;
    std::uint8_t m_command;
    std::wstring m_data;
};

class ScriptedHandler::ScanJob : public CJobScanBase {
public:
    // A scan belongs to no connection. It gets the notification interface instead, through which
    // its result goes to the frame.
    ScanJob(ScriptedHandler& handler, const std::wstring& invokeId, const std::wstring& request)
        : CJobScanBase(handler, handler.m_notification), m_handler(handler)
    {
        // Cancellable::Yes lets CancelAction reach this job through its invoke id.
        InitializeBase(invokeId, request, Cancellable::Yes);
    }

private:
    void DoExecute() override
    {
        // With no connection there is no reference to pass to the scripts.
        m_handler.Play({}, [&] { PostResponse(ScanResult); });
    }

    ScriptedHandler& m_handler;
};

std::shared_ptr<IJob> ScriptedHandler::CreateConnectJob(IFdtCommunicationEvents& requester,
                                                        const std::wstring& invokeId, const std::wstring&,
                                                        const std::wstring&, ChannelContext*)
{
    // The request is not looked at, so every connect gets the same answer apart from the
    // connection id.
    return std::make_shared<ConnectJob>(*this, invokeId, requester);
}

std::shared_ptr<IJob> ScriptedHandler::CreateDisconnectJob(const std::wstring& invokeId, const std::wstring& request,
                                                           ChannelContext*)
{
    return std::make_shared<DisconnectJob>(*this, invokeId, Read(request));
}

std::shared_ptr<IJob> ScriptedHandler::CreateTransactionJob(const std::wstring& invokeId, const std::wstring& request,
                                                            ChannelContext*)
{
    return std::make_shared<TransactionJob>(*this, invokeId, Read(request));
}

std::shared_ptr<IJob> ScriptedHandler::CreateScanJob(const std::wstring& invokeId, const std::wstring& request,
                                                     ChannelContext*)
{
    return std::make_shared<ScanJob>(*this, invokeId, request);
}

// Runs beforeAnswer, the answer and afterAnswer in this order on the calling thread. An exception
// from one step skips the rest, so a beforeAnswer that throws means that the job posts no answer
// of its own.
void ScriptedHandler::Play(const std::wstring& reference, const std::function<void()>& answer)
{
    // Both scripts are copied up front. A script that sets new ones changes the next job, not the
    // rest of this one.
    const Script before = beforeAnswer.Get();
    const Script after = afterAnswer.Get();
    // Counted before the first script, so a job that waits or throws in it is included.
    ++executed;
    // An empty std::function throws when it is called, hence the test here and below.
    if (before)
        before(reference);
    answer();
    if (after)
        after(reference);
}
