#pragma once

#include "parameter_view_gui/controls/IControlHost.h"
#include "parameter_view_gui/controls/IFdtControl.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/window/ChildWindow.h"

#include <vector>

namespace gui {

inline constexpr int DefaultLabelWidth = 160;

// The surroundings of a control, which outlive it.
struct ControlSite {
    IControlHost& view;
    IUIContext& controller;
    int labelWidth = DefaultLabelWidth;
    bool stateTooltips = false; // whether the state icon explains states other than an error
};

// What all controls share: identity, permission, and measuring and moving their windows as one.
class CFdtControlBase : public IFdtControl {
public:
    void Create() final;
    void DestroyWindows() final;

    int GetControlId() const final { return m_source.controlId; }
    const std::wstring& GetTag() const final { return m_source.tag; }
    ControlState GetState() const override { return ControlState::Normal; }
    bool IsEditable() const final;
    void SetViewId(unsigned viewId) final { m_source.viewId = viewId; }
    void UpdateEnabled() final;

    SIZE GetSize() const final;
    POINT GetPosition() const final;
    void MoveTo(int x, int y) final;

    void SetTag(const std::wstring& tag) { m_source.tag = tag; }
    // Of the main window; they take effect at Create.
    void SetControlWidth(int width);
    void SetControlHeight(int height);
    // Takes input away for good, whatever the data set says later.
    void LockDisabled();
    void Show(bool visible);
    bool IsAttached() const { return m_attached; }

protected:
    static constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    // Window coordinates have 16 bits. Numbers from a document are cut to this, so that no sum of them overflows.
    static constexpr int LargestExtent = 16000;

    CFdtControlBase(int controlId, const ControlSite& site, SIZE controlSize);

    virtual void CreateWindows() = 0;
    // Null handles may be among them.
    virtual std::vector<HWND> Windows() const = 0;
    virtual void EnableInput(bool) {}

    const ControlSite& Site() const { return m_site; }
    const EventSource& Source() const { return m_source; }
    SIZE ControlSize() const { return m_controlSize; }
    void MarkAttached() { m_attached = true; }

    // As a child of the view, in the default font.
    void CreateChild(win::Window& window, win::WindowOptions options) const;
    int TextWidth(const std::wstring& text, HFONT font) const;
    void RaiseAction(int actionId, const std::wstring& tag) const;
    // An empty text removes it.
    void SetTooltip(HWND window, const std::wstring& text) const;

    // An absent label or tooltip stays as it is; an absent flag is true.
    void ReadLabel(const xml::Node& controlData);
    void ReadTooltip(const xml::Node& controlData, HWND window) const;
    void ReadEnabled(const xml::Node& controlData);
    void ReadVisible(const xml::Node& controlData);

private:
    RECT GetBoundingRect() const;

    ControlSite m_site;
    EventSource m_source;
    SIZE m_controlSize;
    bool m_attached = false;
    bool m_enabled = true;
    bool m_enableLocked = false;
};

} // namespace gui
