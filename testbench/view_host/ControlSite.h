/*
 * Plays the container for an in-place ActiveX control: it hands the control a parent window and
 * that window's client area, and notes what the control reports about its own activation. Requests
 * this container has no use for get a fixed answer without effect. The two flags follow the
 * control's notices, so a test reads from them what the control said, not what was asked of it.
 */
#pragma once

#include "platform/com/ComObject.h"

#include <oleidl.h>

namespace testbench {

// What a container offers an ActiveX control that fills the client area of one window.
class ControlSite final : public com::ComObject<IOleClientSite, com::Chain<IOleInPlaceSite, IOleWindow>> {
public:
    explicit ControlSite(HWND window) : m_window(window) {}

    bool IsInPlaceActive() const { return m_inPlaceActive; }
    bool IsUIActive() const { return m_uiActive; }

    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    STDMETHODIMP GetWindow(HWND* window) override
    {
        return com::Return(window, [&] { return m_window; });
    }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                                  OLEINPLACEFRAMEINFO*) override
    {
        *frame = nullptr;
        *document = nullptr;
        // The control may fill the whole client area, so place and clip are the same: a client
        // area of 760 by 520 gives {0, 0, 760, 520} twice. Once the window is destroyed
        // GetClientRect fails, which the control sees as E_UNEXPECTED.
        return GetClientRect(m_window, position) && GetClientRect(m_window, clip) ? S_OK : E_UNEXPECTED;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return Note(m_inPlaceActive, true); }
    STDMETHODIMP OnInPlaceDeactivate() override { return Note(m_inPlaceActive, false); }
    STDMETHODIMP OnUIActivate() override { return Note(m_uiActive, true); }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return Note(m_uiActive, false); }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(const RECT*) override { return S_OK; }

private:
    static HRESULT Note(bool& state, bool value)
    {
        state = value;
        return S_OK;
    }

    // Not owned: whoever creates the window also destroys it.
    HWND m_window;
    bool m_inPlaceActive = false;
    bool m_uiActive = false;
};

} // namespace testbench
