#include "dtmbaselibrary/core/DTMBaseImpl.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

using com::Bstr;
using com::ToVariantBool;

namespace {

constexpr wchar_t ExplorerViewName[] = L"DTMExplorerUI.ExplorerView";

constexpr wchar_t TopologyScanNamespace[] = L"x-schema:DTMTopologyScanSchema.xml";
constexpr wchar_t EmptyTopologyScan[] =
    L"<?xml version='1.0'?>\t\t\t\t\t\t\t\t"
    L"<TopologyScan xmlns='x-schema:DTMTopologyScanSchema.xml' xmlns:dtmInfo='x-schema:DTMInformationSchema.xml' "
    L"xmlns:fdt='x-schema:FDTDataTypesSchema.xml' >\t\t\t\t\t\t\t\t"
    L"</TopologyScan>";

bool IsTopologyScan(const std::wstring& response)
{
    try {
        return GetXMLLoader().LoadFromString(response, Validation::Off).DeclaresNamespace(TopologyScanNamespace);
    } catch (...) {
        return false;
    }
}

} // namespace

void CDTMBaseImpl::Signal(const CLocation& location, std::wstring_view event,
                          const std::function<HRESULT(IDtmEvents&)>& call)
{
    Attempt(location.Unnamed(), [&] {
        const com::Ptr<IDtmEvents> events = GetDtmEvents();
        if (const HRESULT result = events ? call(*events.Get()) : S_OK; FAILED(result))
            LogFailedEvent(location, event, result);
    });
}

void CDTMBaseImpl::LogFailedEvent(const CLocation& location, std::wstring_view event, HRESULT result) const
{
    Log(LogLevel::Error, location, std::wstring(event) + L" failed!", CConversions::to_string(result));
}

void CDTMBaseImpl::SignalParameterChanged()
{
    Signal("CDTMBaseImpl::SignalParameterChanged", L"OnParameterChanged",
           [&](IDtmEvents& frame) { return frame.OnParameterChanged(Bstr(GetSystemTag()), Bstr(L"")); });
}

void CDTMBaseImpl::SignalFunctionChanged()
{
    Signal("CDTMBaseImpl::SignalFunctionChanged", L"OnFunctionChanged",
           [&](IDtmEvents& frame) { return frame.OnFunctionChanged(Bstr(GetSystemTag())); });
}

void CDTMBaseImpl::SignalFunctionFinished(const std::wstring& invokeId, bool success)
{
    Signal("CDTMBaseImpl::SignalFunctionFinished", L"OnInvokedFunctionFinished",
           [&](IDtmEvents& frame) { return frame.OnInvokedFunctionFinished(Bstr(invokeId), ToVariantBool(success)); });
}

void CDTMBaseImpl::SingalApplicationClosed(const std::wstring& invokeId)
{
    Signal("CDTMBaseImpl::SingalApplicationClosed", L"OnApplicationClosed",
           [&](IDtmEvents& frame) { return frame.OnApplicationClosed(Bstr(invokeId)); });
}

void CDTMBaseImpl::SignalPreparedToRelease()
{
    Signal("CDTMBaseImpl::SignalPreparedToRelease", L"OnPreparedToRelease",
           [&](IDtmEvents& frame) { return frame.OnPreparedToRelease(Bstr(GetSystemTag())); });
}

void CDTMBaseImpl::SignalError(const std::wstring& message)
{
    Signal("CDTMBaseImpl::SignalError", L"OnErrorMessage",
           [&](IDtmEvents& frame) { return frame.OnErrorMessage(Bstr(GetSystemTag()), Bstr(message)); });
}

void CDTMBaseImpl::SignalOnlineStateChanged(bool online)
{
    Signal("CDTMBaseImpl::SignalOnlineStateChanged", L"OnOnlineStateChanged",
           [&](IDtmEvents& frame) { return frame.OnOnlineStateChanged(Bstr(GetSystemTag()), ToVariantBool(online)); });
}

void CDTMBaseImpl::SignalPreparedToReleaseCommunication()
{
    {
        const std::scoped_lock lock(m_releaseSignalMutex);
        if (m_owedReleasesSignalled)
            return;
        OweOneReleaseLess();
    }
    TellPreparedToReleaseCommunication("CDTMBaseImpl::SignalPreparedToReleaseCommunication");
}

ReleaseAnswer CDTMBaseImpl::BeginCommunicationRelease(const std::function<ReleaseAnswer()>& begin)
{
    const auto oweNone = [this] {
        const std::scoped_lock lock(m_releaseSignalMutex);
        OweOneReleaseLess();
    };
    {
        const std::scoped_lock lock(m_releaseSignalMutex);
        ++m_owedReleaseSignals;
    }
    ReleaseAnswer answer = ReleaseAnswer::Refused;
    try {
        answer = begin();
    } catch (...) {
        oweNone();
        throw;
    }
    if (answer == ReleaseAnswer::Refused)
        oweNone();
    else if (answer == ReleaseAnswer::Finished)
        SignalPreparedToReleaseCommunication();
    return answer;
}

void CDTMBaseImpl::SignalOwedReleases()
{
    unsigned owed = 0;
    {
        const std::scoped_lock lock(m_releaseSignalMutex);
        owed = std::exchange(m_owedReleaseSignals, 0);
        m_owedReleasesSignalled = true;
    }
    for (; owed > 0; --owed)
        TellPreparedToReleaseCommunication("CDTMBaseImpl::SignalOwedReleases");
}

// A device that has given its signal meanwhile owes none any more, so the count never drops below nought.
void CDTMBaseImpl::OweOneReleaseLess()
{
    if (m_owedReleaseSignals > 0)
        --m_owedReleaseSignals;
}

void CDTMBaseImpl::TellPreparedToReleaseCommunication(const CLocation& location)
{
    Signal(location, L"OnPreparedToReleaseCommunication",
           [&](IDtmEvents& frame) { return frame.OnPreparedToReleaseCommunication(Bstr(GetSystemTag())); });
}

void CDTMBaseImpl::SignalProgress(const std::wstring& title, long percent, bool show)
{
    Signal("CDTMBaseImpl::SignalProgress", L"OnProgress", [&](IDtmEvents& frame) {
        return frame.OnProgress(Bstr(GetSystemTag()), Bstr(title), percent, ToVariantBool(show));
    });
}

void CDTMBaseImpl::SignalUploadFinished(const std::wstring& invokeId, bool success)
{
    if (success)
        MarkTransferred();
    Signal("CDTMBaseImpl::SignalUploadFinished", L"OnUploadFinished",
           [&](IDtmEvents& frame) { return frame.OnUploadFinished(Bstr(invokeId), ToVariantBool(success)); });
}

void CDTMBaseImpl::SignalDownloadFinished(const std::wstring& invokeId, bool success)
{
    if (success)
        MarkTransferred();
    Signal("CDTMBaseImpl::SignalDownloadFinished", L"OnDownloadFinished",
           [&](IDtmEvents& frame) { return frame.OnDownloadFinished(Bstr(invokeId), ToVariantBool(success)); });
}

void CDTMBaseImpl::MarkTransferred()
{
    SetIsModifiedInDevice(false);
    SetDataSetState(DataSetState::AllDataLoaded);
}

void CDTMBaseImpl::SignalPrint(long functionId, bool checkPrintable)
{
    Attempt("", [&] {
        const Bstr functionCall(m_functionManager.GetPrintFunctionCall(
            functionId, checkPrintable ? AvailabilityCheck::On : AvailabilityCheck::Off, OperationPhase::NotSupported,
            ApplicationId::None));
        Signal("CDTMBaseImpl::SignalPrint", L"OnPrint",
               [&](IDtmEvents& frame) { return frame.OnPrint(Bstr(GetSystemTag()), functionCall); });
    });
}

bool CDTMBaseImpl::SignalSaveRequest()
{
    const CLocation location = "CDTMBaseImpl::SignalSaveRequest";
    bool accepted = false;
    Attempt("", [&] {
        const com::Ptr<IFdtContainer> container = GetContainerGIT();
        if (!container)
            return;
        VARIANT_BOOL answer = VARIANT_FALSE;
        const HRESULT result = container->SaveRequest(Bstr(GetSystemTag()), &answer);
        accepted = IsAccepted(result, answer);
        if (FAILED(result))
            LogFailedEvent(location, L"SaveRequest", result);
        else if (!accepted)
            Log(LogLevel::Error, location, L"SaveRequest was not accepted!");
    });
    return accepted;
}

void CDTMBaseImpl::SignalScanResponse(const std::wstring& invokeId, const std::wstring& response)
{
    if (IsTopologyScan(response)) {
        Signal("CDTMBaseImpl::SignalScanResponse", L"OnScanResponse",
               [&](IDtmEvents& frame) { return frame.OnScanResponse(Bstr(invokeId), Bstr(response)); });
    } else {
        Attempt("", [&] { SignalOtherScanResponse(invokeId, response); });
    }
}

void CDTMBaseImpl::SignalOtherScanResponse(const std::wstring& invokeId, const std::wstring& response)
{
    if (const com::Ptr<IScanResponseEvents> scanEvents = GetScanResponseEvents()) {
        if (const HRESULT result = scanEvents->OnScanResult(Bstr(invokeId), Bstr(response)); FAILED(result))
            LogFailedEvent("CDTMBaseImpl::SignalScanResponse", L"OnScanResponse", result);
    } else if (GetFdtVersion() == FdtVersion::Fdt12) {
        // The frame can't read the response, but it waits for one.
        if (const com::Ptr<IDtmEvents> events = GetDtmEvents())
            events->OnScanResponse(Bstr(invokeId), Bstr(EmptyTopologyScan));
    }
}

bool CDTMBaseImpl::SignalAuditTrailTransaction(bool start)
{
    bool accepted = false;
    Attempt("", [&] {
        const com::Ptr<IDtmAuditTrailEvents> events = GetDtmAuditTrailEvents();
        if (!events)
            return;
        const Bstr systemTag(GetSystemTag());
        VARIANT_BOOL answer = VARIANT_FALSE;
        const HRESULT result =
            start ? events->OnStartTransaction(systemTag, &answer) : events->OnEndTransaction(systemTag, &answer);
        accepted = IsAccepted(result, answer);
        if (!accepted) {
            LogFailedEvent("CDTMBaseImpl::SignalAuditTrailTransaction",
                           start ? L"OnStartTransaction" : L"OnEndTransaction", result);
        }
    });
    return accepted;
}

void CDTMBaseImpl::SignalAuditTrailEvent(const std::wstring& document)
{
    Attempt("", [&] {
        GetXMLLoader().Validate(std::wstring(L"CDTMBaseImpl::SignalAuditTrailEvent"), document);
        if (const com::Ptr<IDtmAuditTrailEvents> events = GetDtmAuditTrailEvents())
            events->OnAuditTrailEvent(Bstr(GetSystemTag()), Bstr(document));
    });
}

void CDTMBaseImpl::SignalExplorerViewA(const std::wstring& first, const std::wstring& second)
{
    SignalExplorerView(&IExplorerViewEvents::OnExplorerViewA, first, second);
}

void CDTMBaseImpl::SignalExplorerViewB(const std::wstring& first, const std::wstring& second)
{
    SignalExplorerView(&IExplorerViewEvents::OnExplorerViewB, first, second);
}

void CDTMBaseImpl::SignalExplorerViewC(const std::wstring& first, const std::wstring& second)
{
    SignalExplorerView(&IExplorerViewEvents::OnExplorerViewC, first, second);
}

void CDTMBaseImpl::SignalExplorerView(ExplorerViewEvent event, const std::wstring& first, const std::wstring& second)
{
    Attempt("", [&] {
        if (const auto events = QueryFrame<IExplorerViewEvents>()) {
            (events.Get()->*event)(Bstr(first), Bstr(second));
            m_uiManager.NotifyControl(ExplorerViewName, NotificationKind::ExplorerView, second);
        }
    });
}
