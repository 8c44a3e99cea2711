/*
 * Turns the asynchronous DPV1 requests of a communication provider into calls that return when the
 * answer is there. Connect comes first, since the other calls use the communication reference and
 * Disconnect also the station stored there. Every request runs through Await, which sends it under
 * a new id, blocks until that id is answered and checks the document. Failures at any of these
 * steps leave as exceptions.
 */
#include "dtmbaselibrary/Profibus/DPV1AccessSynchron.h"

#include "dtmbaselibrary/documents/ProtocolIds.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/IdGenerator.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

void CDPV1AccessSynchron::Connect(DPV1Station station, const std::wstring& systemTag,
                                  const SchemaVersion& highestVersion)
{
    const CLocation location = "CDPV1AccessSynchron::Connect";
    RethrowErrors(location, [&] {
        m_station = station;
        m_provider.ResetRequests();
        // The request may use neither a version above the caller's limit nor one above the
        // installed schema. If the caller allows 3, the schema has 2 and the parent has 1, the
        // request is built with 2 and the builder is left at 1.
        const SchemaVersion version = std::min(highestVersion, GetSchemaVersion());
        m_builder.SetVersion(version);

        Await(location, [&](const std::wstring& invokeId) {
            m_provider.ConnectRequest(invokeId, ProtocolId::ProfibusDpv1,
                                      m_builder.CreateConnectRequest(station, systemTag));
        });
        // A valid answer alone doesn't mean success; the provider must also have reached the
        // connected state.
        if (m_provider.GetConnectionState() != ConnectionState::Connected)
            throw CBaseException(location, ErrorCode::NoConnection);
        // The parent's version is read only after the connection stands, so the builder is lowered
        // in a second step.
        m_builder.SetVersion(std::min(version, m_provider.GetParentVersion()));
    });
}

void CDPV1AccessSynchron::Disconnect()
{
    const CLocation location = "CDPV1AccessSynchron::Disconnect";
    RethrowErrors(location, [&] {
        const std::wstring request =
            CDPV1XMLBuilder::CreateDisconnectRequest(m_station, m_provider.GetCommunicationReference());
        Await(location, [&](const std::wstring& invokeId) { m_provider.DisconnectRequest(invokeId, request); });
    });
}

std::wstring CDPV1AccessSynchron::Read(DPV1Record record)
{
    const CLocation location = "CDPV1AccessSynchron::Read";
    return RethrowErrors(location, [&] {
        return Transact(location, CDPV1XMLBuilder::CreateReadRequest(record, m_provider.GetCommunicationReference()))
            .GetByteArray();
    });
}

// The answer's content isn't needed: Transact has already thrown if the write was refused.
void CDPV1AccessSynchron::Write(DPV1Record record, ByteSpan data)
{
    const CLocation location = "CDPV1AccessSynchron::Write";
    RethrowErrors(location, [&] {
        Transact(location, CDPV1XMLBuilder::CreateWriteRequest(record, m_provider.GetCommunicationReference(), data));
    });
}

CDPV1XMLExtractor CDPV1AccessSynchron::Transact(const CLocation& location, const std::wstring& request)
{
    return Await(location, [&](const std::wstring& invokeId) {
        m_provider.TransactionRequest(invokeId, request, KeepPending::No);
    });
}

CDPV1XMLExtractor CDPV1AccessSynchron::Await(const CLocation& location,
                                             const std::function<void(const std::wstring&)>& send)
{
    // A new id for each request ties the wait to this request's answer and not to that of another.
    const std::wstring invokeId = CIdGenerator::CreateGuidString();
    send(invokeId);
    CRequestRecord record;
    // There is no time limit here, so the call blocks until the provider ends the wait.
    const WaitResult result = m_provider.WaitForResponse(invokeId, record, INFINITE);
    // An abort also ends a wait, so the record's flag is checked along with the result.
    if (result != WaitResult::Answered || record.aborted)
        throw CBaseException(location, ErrorCode::NoResponse, CConversions::to_string(static_cast<int>(result)));
    return ValidateResponseXML(record.response);
}

CDPV1XMLExtractor CDPV1AccessSynchron::ValidateResponseXML(const std::wstring& response)
{
    const CLocation location = "CDPV1AccessSynchron::ValidateResponseXML";
    return RethrowErrors(location, [&] {
        CDPV1XMLExtractor extractor;
        extractor.LoadXML(response);
        if (extractor.HasCommunicationError())
            throw CBaseException(location, ErrorCode::FdtCommunicationError, response);
        // A code made only of zeros means no error, and so does an empty one: 0000 passes, while
        // 0080 throws with the code as its detail.
        if (const std::wstring code = extractor.GetErrorCode(); code.find_first_not_of(L'0') != code.npos)
            throw CBaseException(location, ErrorCode::Dpv1Error, code);
        return extractor;
    });
}

// The installed schema gives its version to a validated document as a default value.
SchemaVersion CDPV1AccessSynchron::GetSchemaVersion()
{
    // Stays at its default when loading fails or the attribute is absent. The result of Guard is
    // dropped, so a failure here doesn't stop Connect.
    SchemaVersion version;
    com::Guard([&] {
        // The request is only a sample to validate and is never sent; its station and tag don't
        // matter.
        const xml::Document request =
            GetXMLLoader().LoadFromString(CDPV1XMLBuilder().CreateConnectRequest({}, L"tag"), Validation::On);
        if (const std::optional<std::wstring> text = request.Root().Attribute(L"schemaVersion"))
            version.Parse(*text);
    });
    return version;
}
