/*
 * Exchanges XML documents with the frame. Outgoing information and parameter documents are built,
 * then fitted to the frame's schemas by AdaptToFrame. An incoming parameter document passes the
 * checks on state, user level and schema under a data set lock before the device callback may
 * accept it, and is then flushed. Reading parameters reports a failure as a COM error, while the
 * other entry points here log it and return an empty text or false.
 */
#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/core/DTMBaseImpl.h"
#include "dtmbaselibrary/documents/DTMInformationDocument.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Paths.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

namespace {

// Only the filtered form's refusal is worth a record, so this doesn't use IsValid, which writes one.
bool IsAcceptedAsItIs(const std::wstring& text)
{
    try {
        GetXMLLoader().Validate(std::wstring(), text);
        return true;
    } catch (const CBaseException&) {
        return false;
    }
}

} // namespace

// A document that the frame's schemas refuse even when filtered is logged, and handed out all the same.
std::wstring CDTMBase::AdaptToFrame(const CLocation& name, std::wstring text, TagFilter filter) const
{
    // The text is replaced before it is validated again, so when that validation throws, the
    // filtered form is returned. A text that passes the first check goes out unfiltered, with
    // nothing removed.
    LogFailure(name.Unnamed(), [&] {
        if (IsAcceptedAsItIs(text))
            return;
        text = std::invoke(filter, m_impl->GetVersionExtender()->GetTagFilter(), text);
        GetXMLLoader().Validate(name, text);
    });
    return text;
}

HRESULT CDTMBase::_GetInformation(BSTR* result)
{
    const CLocation name("CDTMBase::_GetInformation");
    const HRESULT outcome = EntryPoint(name, DtmCall::Information, result, [&] {
        return AdaptToFrame(name, BuildInformationXML(), &CXMLTagFilterBase::FilterInformationDocument);
    });
    if (SUCCEEDED(outcome))
        Trace(name, L"Returned information XML", *result);
    return outcome;
}

std::wstring CDTMBase::BuildInformationXML()
{
    std::wstring text = Callback_GetDTMInformationXML();
    // A device may supply the finished XML itself. Only when it returns an empty text is a
    // document built from the status and completed by the second callback.
    if (text.empty()) {
        CDTMInformationDocument document(Status());
        Callback_GetDTMInformation(document);
        text = document.GetXML();
    }
    return text;
}

HRESULT CDTMBase::_GetDeviceIdentificationInformation(BSTR deviceType, BSTR protocolId, BSTR* result)
{
    const CLocation name("CDTMBase::_GetDeviceIdentificationInformation");
    return EntryPoint(name, DtmCall::Information2, result, [&]() -> std::wstring {
        const CDeviceType type(com::ToString(deviceType), &Status());
        const std::wstring protocol = com::ToString(protocolId);
        // Both refusals below tell the user through the frame and return an empty text with S_OK;
        // neither throws, so the caller can't tell them from a failure by the HRESULT.
        if (!type.HasProtocol(protocol)) {
            SignalError(name, ErrorCode::ProtocolNotSupported);
            return {};
        }
        if (!Callback_AcceptDeviceType(type)) {
            SignalError(name, ErrorCode::DeviceTypeNotSupported);
            return {};
        }
        std::wstring identification = Callback_GetDeviceIdentificationInformation(type, protocol);
        // A missing schema file is only signalled. The identification was fetched before the test
        // and is returned either way.
        if (!FileExists(CombineFilePath(m_impl->GetXMLSchemaPath(), protocol)))
            SignalError(name, ErrorCode::ProtocolSchemaNotFound);
        return identification;
    });
}

HRESULT CDTMBase::_GetParameters(BSTR /*path*/, BSTR* result)
{
    const CLocation name("CDTMBase::_GetParameters");
    // A frame would keep an empty document as the DTM's data, so a document that could not be made is a COM error.
    const HRESULT outcome = ReportingEntryPoint(name, result, [&] {
        // ReportingEntryPoint takes no condition, so the state is checked inside the work, where a
        // refusal becomes a COM error like any other failure.
        Status().VerifyCondition(DtmCall::Parameter);
        return AdaptToFrame(name, m_impl->GetParameterDocument().GetParameters(),
                            &CXMLTagFilterBase::FilterParameterDocument);
    });
    // A null result pointer ends as E_POINTER, so this test also keeps the trace from reading
    // through it.
    if (SUCCEEDED(outcome))
        Trace(name, L"Returned parameter document", *result);
    return outcome;
}

HRESULT CDTMBase::_SetParameters(BSTR /*path*/, BSTR document, VARIANT_BOOL* result)
{
    const CLocation name("CDTMBase::_SetParameters");
    // The state is checked further in, where the frame is told of a refusal.
    return EntryPoint<VARIANT_BOOL>(name, AnyState, result, S_OK,
                                    [&] { return com::ToVariantBool(TakeParameters(name, com::ToString(document))); },
                                    {document, SysStringLen(document)});
}

// Errors are collected instead of leaving the method, because the code after the lambda must still
// report them and give back the lock. For that reason both flags live outside the lambda.
bool CDTMBase::TakeParameters(const CLocation& name, const std::wstring& text)
{
    bool locked = false;
    bool accepted = false;
    const CBaseException error = CollectErrors(name, [&] {
        Status().VerifyCondition(DtmCall::Parameter);
        // An observer is refused before the document is read or the data set locked.
        if (m_impl->GetUserInfo().GetUserLevel() == UserLevel::Observer)
            throw CBaseException(name, ErrorCode::PermissionDenied);
        CDTMParameterDocument parameters;
        parameters.Initialize(text);
        locked = GetPersistenceManager().LockDataSet();
        // A refused lock raises no error here: the lambda just ends, nothing is signalled below,
        // and the caller gets false.
        if (!locked)
            return;
        // The frame may have released the DTM while it granted the lock.
        Status().VerifyCondition(DtmCall::Parameter);
        // Validates the text against the loaded schemas and checks its namespace, so the device
        // callback isn't reached with a document that fails either test.
        CXMLLoader::CheckNamespace(GetXMLLoader().LoadFromString(text, Validation::On, GetFdtCommonNamespaceManager()),
                                   CDTMParameterDocument::Namespace);
        accepted = Callback_SetParameterDocument(parameters);
        // The data set is marked as modified and flushed only for parameters the device took; a
        // refusal skips both steps and returns false.
        if (accepted) {
            Status().SetDataSetState(DataSetState::ValidModified);
            GetPersistenceManager().Flush();
        }
    });
    if (error.IsSet()) {
        Notification().SignalError(error.GetDescription());
        SignalError(name, ErrorCode::ParametersNotAccepted);
        LogException(Callback_GetTag(), error);
    }
    // Runs after success, refusal and error alike, but only if the lock was obtained, so that each
    // lock taken here is matched by one unlock.
    if (locked)
        GetPersistenceManager().UnlockDataSet();
    return accepted;
}

bool CDTMBase::CanGiveBackTag(const std::wstring& tag) noexcept
{
    bool carried = false;
    // A failure while the document is filled is logged and leaves the answer at false, as if the
    // tag could not be carried.
    LogFailure("CDTMBase::CanGiveBackTag", [&] { carried = m_impl->GetParameterDocument().CanCarryTag(tag); });
    return carried;
}
