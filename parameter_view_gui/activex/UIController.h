#pragma once

#include "parameter_view_gui/areas/PageAreas.h"
#include "parameter_view_gui/model/IUIEditModel.h"
#include "platform/window/PaneTabHook.h"
#include "platform/window/TooltipRelay.h"

#include <map>
#include <optional>
#include <vector>

namespace gui {

// Lives as long as the page, which may get one window after another. The areas and the views belong to a window.
// Call it only inside a win::HandlerScope.
class CUIController final : public IUIController, public IInternalUpdateUI {
public:
    explicit CUIController(const ITextResource& texts);
    CUIController(HWND page, const ITextResource& texts);

    // The areas of the last window stay, their windows gone, until the next window replaces them: a handler of
    // theirs that is still running may ask for them. The areas are there only once the page has had a window.
    void AttachWindow(HWND page);
    HWND Window() const { return m_window ? m_areas->page : nullptr; }
    PageAreas& Areas() { return *m_areas; }

    void SetEditModel(IUIEditModel* editModel) { m_editModel = editModel; }
    void SetDataSetLocked(bool locked) { m_dataSetLocked = locked; }
    void SetPrivateDialogEnabled(bool enabled) { m_privateDialogEnabled = enabled; }
    void SetUserLevel(const std::wstring& level);
    void PlaceSplitterBar();
    // The window is being destroyed. What its controls do from now on no longer reaches the edit model.
    void Shutdown();

    void UpdateUI(UpdateKind kind, const std::wstring& document) override;

    bool HandleEvent(CUIEventBase& event) override { return m_window && m_editModel && m_editModel->Dispatch(event); }
    bool IsEditAllowed() const override { return !m_editModel || m_editModel->IsEditAllowed(); }
    const ITextResource& GetTextProvider() const override { return m_texts; }
    void ShowHelp(int source, DWORD helpContextId) override;
    void OnViewStateChanged(unsigned viewId) override;

    void LoadLayout(const std::wstring& layout) override;
    bool AddView(unsigned viewId, std::unique_ptr<IApplicationView>&& view) override;
    void RemoveView(unsigned viewId) override;
    void RemoveAllViews() override;
    IApplicationView* FindView(unsigned viewId) const override;
    void ShowView(unsigned viewId) override;
    unsigned GetCurrentViewId() const override { return m_currentViewId; }
    void UpdateView(unsigned viewId, const std::wstring& dataSet) override;
    void SetUpdateAllViews(bool all) override { m_updateAllViews = all; }

    IIdentificationArea& GetIdentificationArea() override { return m_areas->identification; }
    IActionArea& GetActionArea() override { return m_areas->actions; }
    IStatusArea& GetStatusArea() override { return m_areas->status; }
    IToolbarArea& GetToolbarArea() override { return m_areas->toolbar; }
    INavigationArea& GetNavigationArea() override { return m_areas->navigation; }

    void HideActionArea(bool hide) override { HideArea(m_areas->actions, hide); }
    void HideToolbar(bool hide) override { HideArea(m_areas->toolbar, hide); }
    void HideNavigation(bool hide) override;
    bool IsNavigationHidden() const override { return m_areas && m_areas->splitter.IsLeftPaneHidden(); }
    void SetSplitterPosition(int pixels) override { m_splitterPosition = pixels; }
    void SetSplitterProportion(double proportion) override { m_splitterProportion = proportion; }

    bool IsDataSetLocked() const override { return m_dataSetLocked; }
    bool IsPrivateDialogEnabled() const override { return m_privateDialogEnabled; }
    const std::wstring& GetUserLevel() const override { return m_userLevel; }

private:
    // A copy, for a walk during which views may be removed.
    std::vector<IApplicationView*> Views() const;
    void SetShownWindow(HWND window);
    void HideArea(const win::Window& area, bool hide);
    void ReadStatus(const std::wstring& statusDocument);

    const ITextResource& m_texts;
    IUIEditModel* m_editModel = nullptr;
    bool m_dataSetLocked = false;
    bool m_privateDialogEnabled = false;
    std::wstring m_userLevel;
    int m_splitterPosition = -1;
    double m_splitterProportion = 0;
    bool m_updateAllViews = false;
    unsigned m_currentViewId = NoView;
    // For a window made anew: what the status notifications said last of what the page doesn't read at its start.
    std::optional<bool> m_communicating;
    std::optional<bool> m_modifiedInDevice;

    // What the page's thread watches for the window while it lives.
    struct WindowHooks {
        win::PaneTabHook tabs;
        win::TooltipRelay tooltips;
    };

    std::optional<WindowHooks> m_window;
    std::shared_ptr<PageAreas> m_areas;
    std::map<unsigned, std::unique_ptr<IApplicationView>> m_views;
};

} // namespace gui
