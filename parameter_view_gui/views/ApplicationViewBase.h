#pragma once

#include "parameter_view_gui/controls/IControlHost.h"
#include "parameter_view_gui/controls/IFdtControl.h"
#include "parameter_view_gui/views/ILayoutManager.h"
#include "parameter_view_gui/views/ViewDialog.h"
#include "parameter_view_gui/views/ViewDialogs.h"
#include "parameter_view_gui/views/ViewTooltips.h"
#include "platform/window/Scroller.h"

#include <map>
#include <memory>

namespace gui {

// A view of controls. It owns them, gives each its part of the data set, and scrolls when they don't fit.
class CApplicationViewBase : public CViewDialog, public IControlHost, public IApplicationViewLayout {
public:
    ~CApplicationViewBase() override;

    // Before the first control.
    void SetLayoutManager(std::unique_ptr<ILayoutManager> manager) { m_layoutManager = std::move(manager); }
    ILayoutManager* GetLayoutManager() const { return m_layoutManager.get(); }
    // Ignores null, and destroys a control whose id the view has already.
    void AddControl(std::unique_ptr<IFdtControl> control);

    HWND GetHwnd() const final { return Hwnd(); }
    ViewState GetState() const final { return m_state; }
    bool IsActive() const final { return m_tooltips.IsActive(); }
    void Activate() final { m_tooltips.Activate(); }
    void Deactivate() final { m_tooltips.Deactivate(); }
    void UpdateData(const std::wstring& dataSet) final;
    void UpdateUI(long, const std::wstring&) final {}
    void UpdateEnabled() final;
    std::wstring GetControlList() const final;

    void AddTooltip(HWND control, const std::wstring& text) final { m_tooltips.Add(control, text); }
    void RemoveTooltip(HWND control) final { m_tooltips.Remove(control); }
    void OnControlStateChanged(int controlId) final;

    void SetScrollSize(SIZE size) final { m_scroller.SetContentSize(size); }

protected:
    CApplicationViewBase(int templateId, HWND parent, const ViewIdentity& identity, IUIContext& controller)
        : CViewDialog(templateId, parent, identity, controller)
    {}

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) final;

    ViewState m_state = ViewState::Normal;
    unsigned m_dataSetsReceived = 0;
    win::Scroller m_scroller{*this};
    CViewTooltips m_tooltips{Hwnd()};
    std::map<int, std::unique_ptr<IFdtControl>> m_controls;
    std::unique_ptr<ILayoutManager> m_layoutManager;
};

// A view of its own in the application area.
class CGenericApplicationView final : public CApplicationViewBase {
public:
    CGenericApplicationView(HWND parent, const ViewIdentity& identity, IUIContext& controller)
        : CApplicationViewBase(IDD_GENERIC_VIEW, parent, identity, controller)
    {}
};

// One page of a tabbed view.
class CGenericTabbedPage final : public CApplicationViewBase {
public:
    CGenericTabbedPage(HWND parent, const ViewIdentity& identity, IUIContext& controller)
        : CApplicationViewBase(IDD_TABBED_PAGE, parent, identity, controller)
    {}
};

} // namespace gui
