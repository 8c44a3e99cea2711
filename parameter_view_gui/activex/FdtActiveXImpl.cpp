#include "parameter_view_gui/activex/FdtActiveXImpl.h"

#include "parameter_view_gui/text/Strings.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "platform/window/HandlerScope.h"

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
    if (m_dtm)
        m_registration = std::move(registration);
    Start();
    return registered;
}

bool CFdtActiveXImpl::PrepareToRelease()
{
    if (m_dtm && !m_editModel->CanRelease())
        return false;
    const com::Ptr<IUnknown> dtm = std::exchange(m_dtm, nullptr);
    m_editModel->ReleaseServices();
    m_texts.SetSources(nullptr, nullptr);
    if (m_controller)
        m_controller->SetEditModel(nullptr);
    m_registration.reset();
    return true;
}

void CFdtActiveXImpl::UpdateUI(UpdateKind kind, const std::wstring& document)
{
    if (m_controller)
        m_controller->UpdateUI(kind, document);
}

void CFdtActiveXImpl::OnWindowCreated(HWND window)
{
    m_controller = std::make_unique<CUIController>(window, m_texts);
    Start();
}

std::optional<LRESULT> CFdtActiveXImpl::OnMessage(const win::Message& message)
{
    if (!m_controller)
        return std::nullopt;
    switch (message.id) {
    case WM_SIZE: m_controller->Areas().Layout(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(message.lParam)->code != TTN_GETDISPINFOW)
            return std::nullopt;
        return m_controller->Areas().toolbar.GetTooltipText(*reinterpret_cast<NMTTDISPINFOW*>(message.lParam));
    case WM_DESTROY: OnDestroy(); return std::nullopt;
    default: return std::nullopt;
    }
}

void CFdtActiveXImpl::Start()
{
    if (!m_controller || !m_registration)
        return;
    CUIController& controller = *m_controller;
    controller.SetDataSetLocked(m_registration->HasLock());
    com::Guard([&] { InitFromDocument(controller); });
    if (m_controller.get() != &controller || !m_dtm)
        return;

    m_editModel->Initialize(controller, m_dtm.Get(), m_invokeId);
    controller.SetEditModel(m_editModel.get());
    m_editModel->Start();
    controller.PlaceSplitterBar();
    INavigationArea& navigation = controller.GetNavigationArea();
    navigation.SelectAndFocus(navigation.GetRootItem());
}

void CFdtActiveXImpl::InitFromDocument(CUIController& controller)
{
    const xml::Document status = LoadXmlDocument(ReadStatusDocument());
    const auto read = [&](const wchar_t* query) { return status ? GetNodeText(status, query) : L""; };
    controller.GetIdentificationArea().SetLine1(m_texts.Translate(read(L"//@name")));
    controller.GetStatusArea().SetConnectionState(ParseConnectionState(read(L"//@state")));
    controller.GetStatusArea().SetDataSetState(ParseDataSetState(read(L"//@dataSetState")));
    controller.SetUserLevel(read(L"//@userLevel"));
    controller.SetPrivateDialogEnabled(read(L"//@isPrivateDialogEnabled") == L"1");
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
    std::shared_ptr<CUIController> controller = std::move(m_controller);
    controller->Shutdown();
    win::HandlerScope::Retire(std::move(controller));
}

} // namespace gui
