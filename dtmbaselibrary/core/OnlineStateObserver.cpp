/*
 * Follows the tracker through five states and passes each transition on, first to the frame and
 * then to the user interfaces. The FDT version decides what the frame gets: for Fdt12 a plain
 * online or offline flag, otherwise an XML document with both states and, if there is one, the
 * communication error. Report logs failures of the frame, so the user interfaces are still told.
 * The tracker keeps a bare pointer to this object, so Unregister has to run before the object
 * goes.
 */
#include "dtmbaselibrary/core/OnlineStateObserver.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

namespace {

using enum DtmState;

constexpr wchar_t TransitionTemplate[] =
    L"<FDT xmlns='x-schema:DTMStateSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml' >\t<DtmStateTransition>"
    L"\t\t<PreviousState fdt:dtmStateMachine='' />"
    L"\t\t<CurrentState fdt:dtmStateMachine='' />"
    L"</DtmStateTransition></FDT>";

std::wstring GetStateText(DtmState state)
{
    switch (state) {
    // Configured has no text here, and OnStateTransition keeps it away from the document.
    case Online: return L"online";
    case GoingOnline: return L"goingOnline";
    case GoingOffline: return L"goingOffline";
    case CommunicationSet: return L"communicationSet";
    default: return {};
    }
}

} // namespace

void COnlineStateObserver::Initialize()
{
    // The tracker compares the target with the state being entered, so five registrations still
    // give one call for each transition.
    for (const DtmState state : {Online, CommunicationSet, GoingOffline, GoingOnline, Configured})
        m_registrations.push_back(m_tracker.RegisterObserver(state, *this));
}

void COnlineStateObserver::Unregister()
{
    // The member is emptied before the loop, so a second call finds nothing to unregister.
    for (const CStateTracker::RegistrationId id : std::exchange(m_registrations, {}))
        m_tracker.Unregister(id);
}

void COnlineStateObserver::OnStateTransition(DtmState previous, DtmState current, const std::wstring& argument)
{
    // Transitions from or to Configured are not reported to the frame, but the user interfaces
    // still hear of them below.
    if (previous != Configured && current != Configured) {
        if (m_status.GetFdtVersion() == FdtVersion::Fdt12)
            UseIDtmEvents(previous, current);
        else
            UseIDtmEvents2(previous, current, argument);
    }
    // An argument that comes with CommunicationSet marks a connection that broke off: the status
    // then reads "Aborted" and not the name of the state.
    const bool aborted = current == CommunicationSet && !argument.empty();
    m_uiManager.NotifyStatus(L"state", aborted ? L"Aborted" : StateToString(current));
}

void COnlineStateObserver::UseIDtmEvents(DtmState previous, DtmState current)
{
    // Only completed changes count. Online to GoingOffline reports nothing, and GoingOffline to
    // CommunicationSet reports false. GoingOnline to CommunicationSet, an attempt that failed,
    // matches neither line and is not reported.
    const bool wentOnline = previous == GoingOnline && current == Online;
    const bool wentOffline = (previous == GoingOffline || previous == Online) && current == CommunicationSet;
    if (!wentOnline && !wentOffline)
        return;

    Report("COnlineStateObserver::UseIDtmEvents", [&] {
        const com::Ptr<IDtmEvents> events = m_frame.GetDtmEvents();
        if (!events)
            return E_FAIL;
        return events->OnOnlineStateChanged(com::Bstr(m_status.GetSystemTag()), com::ToVariantBool(wentOnline));
    });
}

void COnlineStateObserver::UseIDtmEvents2(DtmState previous, DtmState current, const std::wstring& argument)
{
    Report("COnlineStateObserver::UseIDtmEvents2", [&] {
        const com::Ptr<IDtmEvents2> events = m_frame.GetDtmEvents2();
        if (!events)
            return E_FAIL;
        const com::Bstr document(MakeTransitionDocument(previous, current, argument));
        return events->OnStateTransition(com::Bstr(m_status.GetSystemTag()), document);
    });
}

std::wstring COnlineStateObserver::MakeTransitionDocument(DtmState previous, DtmState current,
                                                          const std::wstring& argument) const
{
    const CLocation location = "COnlineStateObserver::MakeTransitionDocument";
    // Stays null when the argument can't be parsed or holds no such element; the transition is
    // then sent without an error.
    xml::Node error;
    if (!argument.empty()) {
        LogErrors(m_status.GetTag(), location, [&] {
            // Our own error documents put the element in that namespace without a prefix.
            const xml::Document reason =
                GetXMLLoader().LoadFromString(argument, Validation::Off, GetFdtCommonNamespaceManager());
            error = reason.Select(L"//fdt:CommunicationError");
        });
    }

    const xml::Document document = GetXMLLoader().LoadFromString(TransitionTemplate, Validation::Off);
    if (error)
        CXMLUtilities::InsertChildNodeAt(document, L"//DtmStateTransition", error, Insert::Copy);
    CXMLUtilities::SetNodeValue(document, L"//PreviousState/@fdt:dtmStateMachine", GetStateText(previous));
    CXMLUtilities::SetNodeValue(document, L"//CurrentState/@fdt:dtmStateMachine", GetStateText(current));

    std::wstring text = document.Xml();
    GetLogger().Log(LogLevel::LibraryTrace, m_status.GetTag(), location, text);
    return text;
}

// Catches both ways to fail: what callFrame throws is logged by LogErrors, and a failed HRESULT is
// logged here. A missing event interface arrives as E_FAIL and so is logged too.
void COnlineStateObserver::Report(const CLocation& location, const std::function<HRESULT()>& callFrame) const
{
    const std::wstring tag = m_status.GetTag();
    LogErrors(tag, location, [&] {
        if (const HRESULT result = callFrame(); FAILED(result))
            GetLogger().Log(LogLevel::Error, tag, location, L"Failed!", CConversions::to_string(result));
    });
}
