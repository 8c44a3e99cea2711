#pragma once

#include "parameter_view_gui/views/TabbedControl.h"
#include "parameter_view_gui/views/ViewDialog.h"

namespace gui {

// A view of several pages behind tabs. Only the page that is shown gets data and notifications.
class CGenericTabbedApplicationView final : public CViewDialog, private ITabChangedHandler {
public:
    CGenericTabbedApplicationView(HWND parent, const ViewIdentity& identity, IUIContext& controller);

    // The page's window is a child of this view's. Returns the page's index.
    int AddPage(const std::wstring& label, std::unique_ptr<IApplicationView> page);

    ViewState GetState() const override;
    bool IsActive() const override { return m_active; }
    void Activate() override;
    void Deactivate() override;
    void UpdateData(const std::wstring& dataSet) override;
    void UpdateUI(long kind, const std::wstring& document) override;
    void UpdateEnabled() override;
    // Empty without pages.
    std::wstring GetControlList() const override;

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void OnTabChanged(IApplicationView& newPage, IApplicationView& oldPage) override;
    void ActivatePage(IApplicationView& page);
    void FitTabs() const;

    bool m_active = false;
    CTabbedControl m_tabs{Hwnd(), *this};
};

} // namespace gui
