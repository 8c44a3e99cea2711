/*
 * Declares the navigation tree, which callers fill and query through INavigationArea. The entries,
 * keyed by item handle, hold what the tree control itself does not know: the view id, the tag and
 * the state. The display mode decides whether icons appear and where the states come from.
 */
#pragma once

#include "parameter_view_gui/model/INavigationArea.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/window/ImageList.h"
#include "platform/window/Window.h"

#include <map>
#include <vector>

namespace gui {

// Its parent must reflect its notifications.
class CNavigationArea final : public win::Window, public INavigationArea {
public:
    CNavigationArea(HWND parent, IUIController& controller);
    // Destroys the window itself, while the members that its messages use are still alive.
    ~CNavigationArea() override;

    // Throws if the control does not take the item.
    NavigationEntry& AddEntry(unsigned viewId, const std::wstring& label, HTREEITEM parent, HTREEITEM after) override;
    bool DeleteItem(HTREEITEM item) override;
    void DeleteChildren(HTREEITEM item) override;
    void Clear() override;

    const NavigationEntry* GetEntry(HTREEITEM item) const override;
    const NavigationEntry* FindEntryByTag(const std::wstring& tag) const override;
    HTREEITEM FindItemByViewId(unsigned viewId) const override;
    // The first top-level item; others may follow as its siblings.
    HTREEITEM GetRootItem() const override { return TreeView_GetRoot(Hwnd()); }
    HTREEITEM GetSelectedItem() const override { return TreeView_GetSelection(Hwnd()); }

    void SelectAndFocus(HTREEITEM item) override;
    bool SelectView(unsigned viewId) override;
    void ExpandAll() override;
    void CollapseAll() override;

    void SetDisplayMode(NavigationDisplayMode mode) override;
    // Has an effect only in the ViewStates mode, as UpdateFromApplicationViews has only in
    // ReportedStates.
    void OnViewStateChanged(unsigned viewId) override;
    void UpdateFromApplicationViews(const std::wstring& status) override;
    ViewState GetMaxState() const override;
    void LoadStateIcons() override;
    void SetStateIcon(ViewState state, Icon icon) override;

    // Takes ownership. With null, a right click still selects but opens no menu.
    void SetContextMenu(std::unique_ptr<INavigationMenu> menu) override { m_menu = std::move(menu); }

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void OnRightClick();

    // The top-level items for null.
    std::vector<HTREEITEM> ChildrenOf(HTREEITEM item) const;
    void ExpandBelow(HTREEITEM item, UINT action);

    ViewState ShowViewStates(HTREEITEM item);
    void ShowState(NavigationEntry& entry, ViewState state);
    int ImageOf(ViewState state) const;

    IUIController& m_controller;
    // Each key equals the item in its entry. Null is never a key, so looking it up finds nothing.
    std::map<HTREEITEM, NavigationEntry> m_entries;
    NavigationDisplayMode m_mode = NavigationDisplayMode::NoIcons;
    win::ImageList m_images;
    // Index into m_images; ImageOf gives 0 for a state that is not listed.
    std::map<ViewState, int> m_imageOfState;
    std::unique_ptr<INavigationMenu> m_menu;
};

} // namespace gui
