/*
 * Opens a connection for a requester and tells it the outcome. InitializeBase creates the
 * connection object, Execute lets DoExecute do the exchange, PostResponse lists a successful
 * connection and queues the answer, and Finish delivers it. If delivery fails,
 * TakeUnknownConnection hands out the id, so that the handler can end what the requester can't.
 * m_success and m_unknown carry the outcome between these steps.
 */
#include "dtmbaselibrary/communication/JobConnectBase.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

namespace {

// The zeros are placeholders that CreateVersionDocument overwrites: major 1 and minor 2 turn
// major='0' minor='0' into major='1' minor='2'.
constexpr wchar_t VersionTemplate[] =
    L"<?xml version='1.0'?><FDT xmlns='x-schema:FDTConnectResponseSchema.xml' "
    L"xmlns:dtmInfo='x-schema:DTMInformationSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml' "
    L"xmlns:appId='x-schema:FDTApplicationIdSchema.xml'>"
    L"<ParentVersion><dtmInfo:FDTVersion major='0' minor='0' release='0' build='0'/></ParentVersion></FDT>";

std::wstring CreateVersionDocument(const SchemaVersion& version)
{
    const xml::Document document = GetXMLLoader().LoadFromString(VersionTemplate, Validation::On);
    const xml::Node element = document.Select(L"//dtmInfo:FDTVersion");
    const auto write = [&](std::wstring_view name, unsigned long part) {
        element.SetAttribute(name, std::to_wstring(part));
    };
    write(L"major", version.major);
    write(L"minor", version.minor);
    write(L"release", version.release);
    write(L"build", version.build);
    return document.Xml();
}

} // namespace

void CJobConnectBase::InitializeBase(const std::wstring& invokeId, IFdtCommunicationEvents* requester)
{
    const CLocation location = "CJobConnectBase::InitializeBase";
    // If a check below throws, the job is left without a connection, and Finish then does nothing.
    m_connection.reset();
    if (!requester)
        throw CBaseException(location, ErrorCode::InvalidArgument);
    SetInvokeId(location, invokeId);
    m_connection = CreateConnection(*requester);
}

std::shared_ptr<CConnection> CJobConnectBase::CreateConnection(IFdtCommunicationEvents& requester)
{
    return std::make_shared<CConnection>(requester);
}

void CJobConnectBase::Execute()
{
    const CBaseException error = CollectErrors("CJobConnectBase::Execute", [this] { DoExecute(m_fdtVersion); });
    if (error.IsSet())
        PostResponse(false, ReportFailure(error));
}

void CJobConnectBase::PostResponse(bool success, std::wstring response)
{
    // The first response stands. An error thrown after DoExecute has answered, or a later Refuse,
    // changes nothing.
    if (HasResponse())
        return;
    // Listed before the answer is queued, because the requester may use the connection as soon as
    // it hears of it. m_success is set before that too, since Finish reads it on another worker.
    if (success)
        GetEnvironment().GetConnectionList().AddConnection(m_connection);
    m_success = success;
    QueueResponse(std::move(response));
}

void CJobConnectBase::Finish()
{
    if (!m_connection)
        return;
    const std::wstring tag = GetEnvironment().GetTag();
    const com::Ptr<IFdtCommunicationEvents> requester = m_connection->GetCommunication();
    const com::Ptr<IFdtCommunicationEvents2> requester2 = com::Query<IFdtCommunicationEvents2>(requester.Get());

    // The abort notice that overtook this answer named a reference that meant nothing to the requester yet.
    const bool lost = m_connection->IsClosing();
    const bool opened = m_success && !lost;

    std::wstring version;
    // Needs both a requester with the newer interface and a version above the default one. If
    // building the document fails, version stays empty and the plain OnConnectResponse is used, so
    // the answer still goes out.
    if (requester2 && m_fdtVersion > SchemaVersion())
        LogErrors(tag, "", [&] { version = CreateVersionDocument(m_fdtVersion); });

    const bool delivered = LogErrors(tag, "", [&] {
        // Thrown so that an unreachable requester counts as a failed delivery rather than a silent
        // success.
        if (!requester)
            com::Throw(E_POINTER);
        const com::Bstr invokeId(GetInvokeId());
        // A lost connection is answered with an error even if the connect succeeded, as its
        // reference is of no more use.
        const com::Bstr response(lost ? CreateCommunicationErrorXML(CommunicationError::NoConnection, tag)
                                      : GetResponse());
        com::Check(version.empty() ? requester->OnConnectResponse(invokeId, response)
                                   : requester2->OnConnectResponseWithVersion(invokeId, com::Bstr(version), response));
    });
    if (opened && delivered) {
        m_connection->SetKnownToRequester();
        // Done on the finishing worker, which delivers the later answers and must also be the
        // thread that lets go of the requester.
        m_connection->AttachToThread();
    }
    // Set when the connect succeeded and the call failed. A failed connect or a lost connection
    // leaves it false, because there is nothing open to end.
    m_unknown = opened && !delivered;
    // Covers a failed connect, a loss and a failed delivery alike.
    if (!m_connection->IsKnownToRequester()) // ended here, before this thread's proxy goes
        m_connection->LetGoOfRequester();
}

void CJobConnectBase::Refuse()
{
    PostResponse(false, CreateCommunicationErrorXML(CommunicationError::NoConnection, GetEnvironment().GetTag()));
}

// Nobody could use or end a connection whose requester never heard of it.
std::wstring CJobConnectBase::TakeUnknownConnection()
{
    // The exchange clears the flag, so a second call gives the empty string.
    return std::exchange(m_unknown, false) ? m_connection->GetId() : std::wstring();
}
