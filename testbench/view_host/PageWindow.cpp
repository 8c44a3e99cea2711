/*
 * Creates a control from its ProgID in a window of its own and activates it, through a ControlSite
 * or through the container in atl.dll. Init then hands it the DTM, and Close takes leave of it.
 * The control pointer doubles as the open state: Close and Drop empty it, and later messages and
 * calls go by that.
 */
#include "testbench/view_host/PageWindow.h"

#include "platform/idl/Fdt.h"
#include "platform/window/Geometry.h"
#include "testbench/frame/ComCalls.h"

namespace testbench {
namespace {

constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int DistanceFromCorner = 20;

void AttachToSystemContainer(IUnknown* control, HWND window)
{
    using Attach = HRESULT(WINAPI*)(IUnknown*, HWND, IUnknown**);
    static const HMODULE library = LoadLibraryW(L"atl.dll");
    const auto attach =
        reinterpret_cast<Attach>(reinterpret_cast<void*>(GetProcAddress(library, "AtlAxAttachControl")));
    com::Ptr<IUnknown> container;
    // Without the export the failure takes the same way as one from the call itself.
    Succeed(attach ? attach(control, window, container.GetAddressOf()) : E_NOTIMPL);
}

} // namespace

PageWindow::PageWindow(const std::wstring& progId, Container container)
{
    CLSID classId{};
    Succeed(CLSIDFromProgID(progId.c_str(), &classId));
    Succeed(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(m_control.GetAddressOf())));
    Create({.style = Style, .bounds = win::RectAt(DistanceFromCorner, DistanceFromCorner, 0, 0), .text = progId});
    // The window starts with no size and gets its client size here. The WM_SIZE this causes isn't
    // passed on, because m_site is still empty and the control isn't active yet.
    Resize(DefaultSize);
    ShowWindow(Hwnd(), SW_SHOW);
    SetForegroundWindow(Hwnd());

    if (container == Container::System) {
        AttachToSystemContainer(Control(), Hwnd());
        return;
    }
    m_site = com::Make<ControlSite>(Hwnd());
    const RECT client = win::ClientRect(Hwnd());
    // The order matters: the control needs its site before it is initialised and activated, since
    // activation asks the site for the parent window and the rectangles.
    Succeed(m_control->SetClientSite(m_site.Get()));
    Succeed(Require<IPersistStreamInit>(Control())->InitNew());
    Succeed(m_control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site.Get(), 0, Hwnd(), &client));
}

PageWindow::~PageWindow()
{
    // Close calls into the control and may throw, which must not leave a destructor.
    com::Guard([this] { Close(); });
}

bool PageWindow::Init(const std::wstring& invokeId, const std::wstring& functionCall, IUnknown* dtm)
{
    return Ask(Control(), &IDtmActiveXControl::Init, invokeId, functionCall, dtm);
}

void PageWindow::Resize(SIZE client)
{
    RECT bounds = win::RectAt(0, 0, client.cx, client.cy);
    AdjustWindowRect(&bounds, Style, FALSE);
    SetWindowPos(Hwnd(), nullptr, 0, 0, win::Width(bounds), win::Height(bounds), SWP_NOMOVE | SWP_NOZORDER);
}

void PageWindow::Close()
{
    // The member is emptied before the control is called, so a Close that comes back from inside
    // the control skips the farewell instead of repeating it. The local pointer keeps the control
    // alive until the end of the block.
    if (const com::Ptr<IOleObject> control = std::exchange(m_control, nullptr)) {
        Ask(control.Get(), &IDtmActiveXControl::PrepareToRelease);
        if (m_site) {
            control->Close(OLECLOSE_NOSAVE);
            control->SetClientSite(nullptr);
        }
    }
    Destroy();
}

void PageWindow::Drop()
{
    m_control = nullptr;
}

HWND PageWindow::ControlWindow() const
{
    return GetWindow(Hwnd(), GW_CHILD);
}

std::optional<LRESULT> PageWindow::OnMessage(const win::Message& message)
{
    // Answered here, since the default handling would destroy the window without the farewell to
    // the control.
    if (message.id == WM_CLOSE) {
        Close();
        return 0;
    }
    if (message.id == WM_SIZE && m_site && m_control) {
        const RECT client = win::ClientRect(Hwnd());
        Require<IOleInPlaceObject>(Control())->SetObjectRects(&client, &client);
    }
    return std::nullopt;
}

} // namespace testbench
