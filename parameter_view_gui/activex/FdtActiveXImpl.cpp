/*
 * Brings together a page's window, its DTM and its edit model. Init and OnWindowCreated both call
 * Start, which returns until the window and the registration are both there, so the later of the
 * two sets the page going. Start then shows the DTM's status, lets the edit model read once, and
 * fills the window. PrepareToRelease takes the connection apart again.
 */
#include "parameter_view_gui/activex/FdtActiveXImpl.h"

#include "parameter_view_gui/text/Strings.h"
#include "parameter_view_gui/text/XmlFunctions.h"

namespace gui {
namespace {

constexpr wchar_t FunctionCallSchema[] = L"x-schema:DTMFunctionCallSchema.xml";

} // namespace

CFdtActiveXImpl::CFdtActiveXImpl(std::wstring controlName, std::unique_ptr<IUIEditModel> editModel)
    : m_controlName(std::move(controlName)), m_editModel(std::move(editModel))
{}

// A page serves one DTM in its life: a second registration would leave the first one's lock behind.
bool CFdtActiveXImpl::Init(const std::wstring& invokeId, const std::wstring& functionCall, IUnknown* dtm,
                           IDtmActiveXControl& control)
{
    // A call refused here changes nothing, so a later call with proper arguments can still
    // succeed.
    if (!dtm || !Contains(functionCall, FunctionCallSchema) || m_initialized)
        return false;
    if (const HRESULT result = dtm->QueryInterface(IID_PPV_ARGS(m_dtm.GetAddressOf())); result != E_NOINTERFACE)
        com::Check(result);
    m_initialized = true;
    m_invokeId = invokeId;
    if (com::Query<IDTMControlRegistration>(dtm))
        m_texts.SetSources(com::Query<IDTMUIServices>(dtm), nullptr);
    else
        m_texts.SetSources(nullptr, com::Query<IDTMBaseServices>(dtm));

    auto registration = std::make_unique<ControlRegistration>(dtm, m_controlName, invokeId, control);
    const bool registered = registration->IsRegistered();
    // The DTM may have had the page released during the registration call, which empties m_dtm.
    // The registration is then not kept, and the local pointer unregisters the control when Init
    // ends.
    if (m_dtm) {
        m_registration = std::move(registration);
        m_controller.SetDataSetLocked(m_registration->HasLock());
    }
    Start();
    return registered;
}

bool CFdtActiveXImpl::PrepareToRelease()
{
    // The edit model can object only while there is a DTM; once released, a further call succeeds
    // without asking it.
    if (m_dtm && !m_editModel->CanRelease())
        return false;
    // m_dtm is emptied before the calls below, so that a Start still running further up the stack
    // sees the release. The local reference holds the DTM until the method ends.
    const com::Ptr<IUnknown> dtm = std::exchange(m_dtm, nullptr);
    m_editModel->ReleaseServices();
    m_texts.SetSources(nullptr, nullptr);
    m_controller.SetEditModel(nullptr);
    m_registration.reset();
    return true;
}

// Also while the page has no window: a new one shows the data set that the DTM announced meanwhile.
void CFdtActiveXImpl::UpdateUI(UpdateKind kind, const std::wstring& document)
{
    m_controller.UpdateUI(kind, document);
}

void CFdtActiveXImpl::OnWindowCreated(HWND window)
{
    m_controller.AttachWindow(window);
    Start();
}

std::optional<LRESULT> CFdtActiveXImpl::OnMessage(const win::Message& message)
{
    if (!m_controller.Window())
        return std::nullopt;
    switch (message.id) {
    case WM_SIZE: m_controller.Areas().Layout(); return 0;
    // Tells Windows that the background needs no more erasing.
    case WM_ERASEBKGND: return TRUE;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(message.lParam)->code != TTN_GETDISPINFOW)
            return std::nullopt;
        return m_controller.Areas().toolbar.GetTooltipText(*reinterpret_cast<NMTTDISPINFOW*>(message.lParam));
    // Without a result the message also goes on to the control's base class.
    case WM_DESTROY: OnDestroy(); return std::nullopt;
    default: return std::nullopt;
    }
}

// Each call to the DTM may give the page a new window, which then has a start of its own, or release the page.
void CFdtActiveXImpl::Start()
{
    const HWND window = m_controller.Window();
    // A window created while the edit model is reading ends up here. The outer Start notices the
    // changed window after ReadOnce and starts over for it.
    if (!window || !m_registration || m_progress == Progress::Reading)
        return;
    // A status document that can't be had or shown doesn't keep the page from starting.
    com::Guard([&] { InitFromDocument(); });
    if (m_controller.Window() != window || !m_dtm)
        return;
    if (m_progress == Progress::NotStarted) {
        ReadOnce();
        if (m_controller.Window() != window)
            return Start(); // the window made meanwhile waited for the reading
        if (!m_dtm)
            return;
    }
    FillWindow();
}

void CFdtActiveXImpl::ReadOnce()
{
    m_progress = Progress::Reading;
    try {
        m_editModel->Initialize(m_controller, m_dtm.Get(), m_invokeId);
        // The controller needs the edit model before its Start, because HandleEvent and UpdateUI
        // pass nothing on without one.
        m_controller.SetEditModel(m_editModel.get());
        m_editModel->Start();
    } catch (...) {
        // Lets the Start of a later window try the reading again; left at Reading, the page would
        // never start.
        m_progress = Progress::NotStarted;
        throw;
    }
    m_progress = Progress::Started;
}

void CFdtActiveXImpl::FillWindow()
{
    m_editModel->FillWindow();
    // The splitter setters only store their values; this applies them to the window.
    m_controller.PlaceSplitterBar();
    INavigationArea& navigation = m_controller.GetNavigationArea();
    navigation.SelectAndFocus(navigation.GetRootItem());
}

void CFdtActiveXImpl::InitFromDocument()
{
    const xml::Document status = LoadXmlDocument(ReadStatusDocument());
    // Without a readable document each field is empty, which leaves the user level empty and the
    // private dialog disabled.
    const auto read = [&](const wchar_t* query) { return status ? GetNodeText(status, query) : L""; };
    m_controller.GetIdentificationArea().SetLine1(m_texts.Translate(read(L"//@name")));
    m_controller.GetStatusArea().SetConnectionState(ParseConnectionState(read(L"//@state")));
    m_controller.GetStatusArea().SetDataSetState(ParseDataSetState(read(L"//@dataSetState")));
    m_controller.SetUserLevel(read(L"//@userLevel"));
    m_controller.SetPrivateDialogEnabled(read(L"//@isPrivateDialogEnabled") == L"1");
}

std::wstring CFdtActiveXImpl::ReadStatusDocument() const
{
    com::Bstr document;
    if (const auto uiServices = com::Query<IDTMUIServices>(m_dtm.Get()))
        uiServices->GetStatusDocument(document.Put());
    else if (const auto baseServices = com::Query<IDTMBaseServices>(m_dtm.Get()))
        baseServices->GetDTMInfo(document.Put());
    return com::ToString(document);
}

void CFdtActiveXImpl::OnDestroy()
{
    m_controller.Shutdown();
}

} // namespace gui
