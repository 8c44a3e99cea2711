/*
 * Takes the control from a stored site to a live dialog window in the container, and back. DoVerb
 * goes through ActivateInPlace, which makes the window, and ActivateUI, which makes the control
 * the container's active object; UIDeactivate and InPlaceDeactivate undo these in reverse. A call
 * to the container can come back into the control and change its state. That is why the code here
 * holds KeepAlive, copies the site to a local, sets members before calling out and tests them
 * again afterwards.
 */
#include "platform/ole/Control.h"

#include "platform/window/Geometry.h"
#include "platform/window/HandlerScope.h"
#include "platform/window/Properties.h"
#include "platform/window/Reflection.h"

namespace ole {

Control::Surroundings::Surroundings(IOleInPlaceSite& site)
{
    OLEINPLACEFRAMEINFO frameInfo{.cb = sizeof frameInfo};
    site.GetWindowContext(frame.GetAddressOf(), document.GetAddressOf(), &position, &clip, &frameInfo);
}

void Control::Surroundings::SetActiveObject(IOleInPlaceActiveObject* object) const
{
    for (IOleInPlaceUIWindow* window : {static_cast<IOleInPlaceUIWindow*>(frame.Get()), document.Get()}) {
        if (!window)
            continue;
        window->SetActiveObject(object, nullptr);
        if (object)
            window->SetBorderSpace(nullptr);
    }
}

HRESULT Control::DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, const RECT*)
{
    const win::HandlerScope scope;
    const auto alive = KeepAlive();
    return com::Guard([&]() -> HRESULT {
        switch (verb) {
        case OLEIVERB_INPLACEACTIVATE: ActivateInPlace(); return S_OK;
        case OLEIVERB_HIDE:
            UIDeactivate();
            ShowWindow(Hwnd(), SW_HIDE);
            return S_OK;
        case OLEIVERB_OPEN:
        case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
        default:
            // The predefined verbs run from OLEIVERB_PRIMARY, 0, down to
            // OLEIVERB_DISCARDUNDOSTATE, -6. So -7 is refused, -1 (show) activates and gives S_OK,
            // and 3 activates too but reports OLEOBJ_S_INVALIDVERB.
            if (verb < OLEIVERB_DISCARDUNDOSTATE)
                return E_NOTIMPL;
            ActivateInPlace();
            ActivateUI();
            if (Hwnd() && !win::ContainsFocus(Hwnd()))
                SetFocus(Hwnd());
            return verb > OLEIVERB_PRIMARY ? OLEOBJ_S_INVALIDVERB : S_OK;
        }
    });
}

void Control::ActivateInPlace()
{
    const auto site = com::Query<IOleInPlaceSite>(m_site.Get());
    if (!site)
        com::Throw(E_UNEXPECTED);
    if (!m_inPlaceSite) {
        if (site->CanInPlaceActivate() != S_OK)
            com::Throw(E_FAIL);
        // Set before the container is told, so that a deactivation from inside that call finds the
        // site and can undo this.
        m_inPlaceSite = site;
        site->OnInPlaceActivate();
    }

    HWND parent = nullptr;
    com::Check(site->GetWindow(&parent));
    const Surroundings surroundings(*site.Get());
    // The calls above may have deactivated the control; a window made now would belong to no site.
    if (!m_inPlaceSite)
        com::Throw(E_ABORT);
    const bool isNew = !Hwnd();
    if (isNew)
        CreateFromDialog(m_dialogId, parent);
    SetObjectRects(&surroundings.position, &surroundings.clip);
    ShowWindow(Hwnd(), SW_SHOWNA);
    if (isNew && Hwnd())
        OnWindowCreated();
    if (const com::Ptr<IOleClientSite> clientSite = m_site)
        clientSite->ShowObject();
}

void Control::ActivateUI()
{
    const com::Ptr<IOleInPlaceSite> site = m_inPlaceSite;
    if (!site || std::exchange(m_uiActive, true))
        return;
    site->OnUIActivate();
    if (m_uiActive)
        Surroundings(*site.Get()).SetActiveObject(this);
}

HRESULT Control::UIDeactivate()
{
    const auto alive = KeepAlive();
    const com::Ptr<IOleInPlaceSite> site = m_inPlaceSite;
    // The exchange lets one call through, so a nested one from the container doesn't notify it
    // twice.
    if (site && std::exchange(m_uiActive, false)) {
        Surroundings(*site.Get()).SetActiveObject(nullptr);
        site->OnUIDeactivate(FALSE);
    }
    return S_OK;
}

// A field takes what was typed into it when the focus leaves it, which under Wine happens only once the window is gone,
// and never while the container's window is disabled or minimised, where the focus can't go. So the field that has the
// focus is asked for it first, while all is still in place: whoever it tells may call the control meanwhile.
HRESULT Control::InPlaceDeactivate()
{
    const win::HandlerScope scope;
    const auto alive = KeepAlive();
    if (m_inPlaceSite)
        win::TakeFocusedInput(Hwnd());
    UIDeactivate();
    // Taken out before Destroy, so that a nested call finds no site and the container hears of the
    // deactivation once.
    if (const com::Ptr<IOleInPlaceSite> site = std::exchange(m_inPlaceSite, nullptr)) {
        Destroy();
        site->OnInPlaceDeactivate();
    }
    return S_OK;
}

HRESULT Control::Close(DWORD)
{
    const auto alive = KeepAlive();
    InPlaceDeactivate();
    m_viewSink = nullptr;
    return m_adviseHolder ? m_adviseHolder->SendOnClose() : S_OK;
}

// The container is not told: one that drops an active control may be half destroyed itself.
void Control::Shutdown()
{
    m_inPlaceSite = nullptr;
    Destroy();
}

HRESULT Control::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = Hwnd();
    return *window ? S_OK : E_FAIL;
}

HRESULT Control::SetObjectRects(const RECT* position, const RECT* clip)
{
    if (!position || !clip)
        return E_POINTER;
    if (const HWND window = Hwnd()) {
        RECT visible{};
        // Position (10,10,110,60) and clip (0,0,60,100) overlap in (10,10,60,60), which is smaller
        // than the position, so the window gets the region (0,0,50,50) in its own coordinates.
        // When the position lies wholly inside the clip, a null region removes any earlier one.
        const bool isClipped = IntersectRect(&visible, position, clip) && !EqualRect(&visible, position);
        OffsetRect(&visible, -position->left, -position->top);
        SetWindowRgn(window, isClipped ? CreateRectRgnIndirect(&visible) : nullptr, TRUE);
        win::SetBounds(window, *position);
    }
    return S_OK;
}

void Control::ReportFocus(bool hasFocus) const
{
    if (const auto site = com::Query<IOleControlSite>(m_inPlaceSite.Get()))
        site->OnFocus(hasFocus);
}

std::optional<LRESULT> Control::OnMessage(const win::Message& message)
{
    const auto alive = KeepAlive();
    switch (message.id) {
    // A click in a child arrives here too, as default handling passes this message from a child to
    // its parent.
    case WM_MOUSEACTIVATE: ActivateUI(); break;
    case WM_SETFOCUS:
        ActivateUI();
        ReportFocus(true);
        break;
    case WM_KILLFOCUS:
        // wParam is the window that gets the focus; a move to one of the dialog's own fields is no
        // loss for the control.
        if (!IsChild(Hwnd(), reinterpret_cast<HWND>(message.wParam)))
            ReportFocus(false);
        break;
    }
    return win::ReflectToChild(Hwnd(), message);
}

} // namespace ole
