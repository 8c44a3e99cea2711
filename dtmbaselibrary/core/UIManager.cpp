/*
 * Lists the open controls and delivers documents to them through a worker queue, whose entries
 * share the control's record. Requests to open or close a control go to the container services,
 * which are held weakly and may be gone. The flag m_closing is set under m_mutex and checked there
 * before a control is listed or a document queued, so nothing new slips in behind a shutdown.
 * Initialize comes first; after a Shutdown, Reopen has to run before controls are taken again.
 */
#include "dtmbaselibrary/core/UIManager.h"

#include "dtmbaselibrary/core/InvokeDecoupler.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"
#include "platform/idl/Companion.h"

#include <algorithm>

namespace {

constexpr wchar_t FunctionIdSuffix[] = L"=FunctionId";
// Stands for no particular function when a control is looked up by its plain name.
constexpr long NoFunction = -1;

// The namespace of ops lacks its hyphen; no node uses the prefix.
constexpr wchar_t FunctionCallTemplate[] =
    L"<?xml version='1.0'?><FDT xmlns='x-schema:DTMFunctionCallSchema.xml' "
    L"xmlns:func='x-schema:DTMFunctionsSchema.xml' xmlns:appId='x-schema:FDTApplicationIdSchema.xml' "
    L"xmlns:ops='xschema:FDTOperationPhaseSchema.xml' ><FDTFunctionCall func:functionId='0' /></FDT>";

} // namespace

void CUIManager::Initialize(std::weak_ptr<IContainerServices> containerServices, IDTMNotification& notification)
{
    m_containerServices = std::move(containerServices);
    m_notification = &notification;
    m_queue.Start(ProcessNotification);
}

void CUIManager::Shutdown()
{
    if (!BeginClosing())
        return;
    // New documents are already barred by m_closing, so the queue stays empty while the controls
    // are closed.
    RemoveNotifications(nullptr);
    CloseAll();
    // The worker may be in a call to a control of this very thread.
    m_queue.Stop(Threading::Wait::PumpingMessages);
}

void CUIManager::Reopen()
{
    // The worker starts before the flag is cleared, so the first document accepted again finds it
    // running.
    m_queue.Start(ProcessNotification);
    const std::scoped_lock lock(m_mutex);
    m_closing = false;
}

void CUIManager::Terminate()
{
    // The result doesn't matter here: the cleanup runs whether or not Shutdown came before.
    BeginClosing();
    m_queue.RemoveIf([](const Notification&) { return true; });
    m_queue.Stop(Threading::Wait::PumpingMessages);

    // Declared before the lock and so destroyed after it: the controls are released only once the
    // mutex is free.
    std::vector<ControlPtr> left;
    const std::scoped_lock lock(m_mutex);
    left.swap(m_controls);
}

bool CUIManager::BeginClosing()
{
    const std::scoped_lock lock(m_mutex);
    // Taking the lock waits for a registration or notification in progress. The flag is atomic as
    // well because UnregisterControl reads it without the lock.
    return !m_closing.exchange(true);
}

bool CUIManager::RegisterControl(const std::wstring& controlName, const std::wstring& invokeId,
                                 IDtmActiveXControl* control)
{
    const auto record = std::make_shared<RegisteredControl>();
    record->name = controlName;
    record->invokeId = invokeId;
    // Done before the lock is taken, as it may call into the control. If it throws, nothing has
    // been listed.
    RethrowErrors("_RegisteredUserControl::Initialize", [&] { record->control.Reset(control); });
    {
        const std::scoped_lock lock(m_mutex);
        if (m_closing) {
            GetLogger().Log(LogLevel::Warning, {}, "CUIManager::RegisterControl", L"The DTM is being released",
                            invokeId);
            return false;
        }
        m_controls.push_back(record);
    }
    if (m_notification)
        m_notification->SignalFunctionChanged();
    return true;
}

void CUIManager::UnregisterControl(const std::wstring& invokeId)
{
    // The order matters. Once the record is off the list no new document can be queued for it;
    // then those already queued are dropped and a running delivery is awaited, and only then is
    // the control released. An unknown id, or one already unregistered, changes nothing.
    const ControlPtr record = TakeControl(invokeId);
    if (!record)
        return;
    RemoveNotifications(record);
    DestroyControl(*record);
    if (m_notification && !m_closing)
        m_notification->SignalFunctionChanged();
}

CUIManager::ControlPtr CUIManager::TakeControl(const std::wstring& invokeId)
{
    const std::scoped_lock lock(m_mutex);
    const auto found = std::ranges::find_if(m_controls, [&](const ControlPtr& record) {
        return CStringUtilities::Equals(record->invokeId, invokeId, true);
    });
    if (found == m_controls.end())
        return nullptr;
    ControlPtr record = *found;
    m_controls.erase(found);
    return record;
}

void CUIManager::DestroyControl(RegisteredControl& record)
{
    // Here and now, although a delivery may still share the record.
    record.control.Reset();
    if (m_notification)
        m_notification->SingalApplicationClosed(record.invokeId);
    GetLogger().Log(LogLevel::LibraryTrace, {}, "CUIManager::DestroyControl", L"ActiveX is released");
}

bool CUIManager::HasControls() const
{
    const std::scoped_lock lock(m_mutex);
    return !m_controls.empty();
}

bool CUIManager::IsControlRegistered(const std::wstring& controlName, long functionId) const
{
    const std::scoped_lock lock(m_mutex);
    return FindControl(controlName, functionId) != nullptr;
}

CUIManager::ControlPtr CUIManager::FindControl(const std::wstring& controlName, long functionId) const
{
    const auto found = std::ranges::find_if(
        m_controls, [&](const ControlPtr& record) { return record->Serves(controlName, functionId); });
    return found != m_controls.end() ? *found : nullptr;
}

bool CUIManager::RegisteredControl::Serves(const std::wstring& controlName, long functionId) const
{
    // For controlName "Trend" and functionId 7 this matches "Trend.7=FunctionId". NotifyControl
    // passes NoFunction, which would need "Trend.-1=FunctionId", so in practice it reaches
    // controls with the plain name.
    if (name.ends_with(FunctionIdSuffix))
        return name == controlName + L"." + CConversions::to_string(functionId) + FunctionIdSuffix;
    return name == controlName;
}

void CUIManager::NotifyAll(NotificationKind kind, const std::wstring& document)
{
    const std::scoped_lock lock(m_mutex);
    if (m_closing)
        return;
    for (const ControlPtr& record : m_controls)
        m_queue.Enqueue({record, kind, document});
}

void CUIManager::NotifyStatus(const std::wstring& attribute, const std::wstring& value)
{
    // For "state" and "Aborted" this queues <DTMInfo state='Aborted' />.
    NotifyAll(NotificationKind::Status, L"<DTMInfo " + attribute + L"='" + value + L"' />");
}

void CUIManager::NotifyControl(const std::wstring& controlName, NotificationKind kind, const std::wstring& document)
{
    const std::scoped_lock lock(m_mutex);
    if (const ControlPtr record = FindControl(controlName, NoFunction); record && !m_closing)
        m_queue.Enqueue({record, kind, document});
}

void CUIManager::ProcessNotification(const Notification& notification)
{
    LogErrors(L"", "", [&] {
        // This runs on the queue's thread, so the control is fetched through its global interface.
        // One without IUpdateUI is passed over.
        if (const auto view = com::Query<IUpdateUI>(notification.target->control.Get().Get()))
            view->UpdateUI(static_cast<long>(notification.kind), com::TextVariant(notification.document));
    });
}

void CUIManager::RemoveNotifications(const ControlPtr& target)
{
    // The pause waits for the delivery under way, so afterwards none to the target is still
    // running.
    m_queue.PauseAndWait();
    m_queue.RemoveIf([&](const Notification& notification) { return !target || notification.target == target; });
    m_queue.Resume();
}

bool CUIManager::CreateFunctionCallDocument(long functionId)
{
    // Stays false if building the document fails, the services are gone or they decline.
    bool accepted = false;
    LogErrors(L"", "", [&] {
        const xml::Document document = GetXMLLoader().LoadFromString(FunctionCallTemplate, Validation::Off);
        CXMLUtilities::SetNodeValue(document, L"//@func:functionId", CConversions::to_string(functionId));
        if (const std::shared_ptr<IContainerServices> services = m_containerServices.lock())
            accepted = services->OpenActiveXRequest(document.Xml());
    });
    return accepted;
}

bool CUIManager::CloseActiveXRequest(const std::wstring& invokeId)
{
    std::shared_ptr<IContainerServices> services = m_containerServices.lock();
    if (!services)
        return false;
    return CInvokeDecoupler::Invoke(
        [services = std::move(services), invokeId] { services->CloseActiveXRequest(invokeId, Delivery::Direct); });
}

void CUIManager::CloseAll()
{
    // Works on a copy, because a control that unregisters during the request changes m_controls
    // and needs the mutex.
    const std::vector<std::wstring> invokeIds = CopyInvocationIds();
    if (invokeIds.empty()) {
        GetLogger().Log(LogLevel::LibraryTrace, {}, "CUIManager::CloseAll", L"No ActiveX control is left open!");
        return;
    }
    if (const std::shared_ptr<IContainerServices> services = m_containerServices.lock()) {
        for (const std::wstring& invokeId : invokeIds)
            services->CloseActiveXRequest(invokeId, Delivery::Direct);
    }

    // Messages are pumped so that calls to this thread can get through and unregister the
    // controls. The wait is limited, so some may remain; Terminate lets go of those.
    PumpBrieflyWhile([this] { return HasControls(); });
}

std::vector<std::wstring> CUIManager::CopyInvocationIds() const
{
    const std::scoped_lock lock(m_mutex);
    std::vector<std::wstring> invokeIds(m_controls.size());
    std::ranges::transform(m_controls, invokeIds.begin(), &RegisteredControl::invokeId);
    return invokeIds;
}
