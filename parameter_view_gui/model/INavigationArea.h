#pragma once

#include "parameter_view_gui/model/IApplicationView.h"
#include "parameter_view_gui/text/IconCache.h"

#include <commctrl.h>
#include <memory>
#include <string>

namespace gui {

struct NavigationEntry {
    unsigned viewId = 0;
    HTREEITEM item = nullptr;
    ViewState state = ViewState::Normal;
    std::wstring tag = {};
};

// Where the tree's state icons come from.
enum class NavigationDisplayMode { NoIcons = 0, ReportedStates = 1, ViewStates = 2 };

class INavigationMenu {
public:
    virtual ~INavigationMenu() = default;

    virtual HMENU GetMenu() const = 0;
    virtual void OnCommand(int commandId) = 0;
};

// The tree on the left of a page. Selecting an item shows its view. An entry lives as long as its item.
class INavigationArea {
public:
    virtual ~INavigationArea() = default;

    // Takes TVI_ROOT and TVI_LAST; throws when the tree makes no item.
    virtual NavigationEntry& AddEntry(unsigned viewId, const std::wstring& label, HTREEITEM parent,
                                      HTREEITEM after) = 0;
    // False for an item that has children.
    virtual bool DeleteItem(HTREEITEM item) = 0;
    virtual void DeleteChildren(HTREEITEM item) = 0;
    virtual void Clear() = 0;

    // These answer null when there is none.
    virtual const NavigationEntry* GetEntry(HTREEITEM item) const = 0;
    virtual const NavigationEntry* FindEntryByTag(const std::wstring& tag) const = 0;
    virtual HTREEITEM FindItemByViewId(unsigned viewId) const = 0;
    virtual HTREEITEM GetRootItem() const = 0;
    virtual HTREEITEM GetSelectedItem() const = 0;

    virtual void SelectAndFocus(HTREEITEM item) = 0;
    virtual bool SelectView(unsigned viewId) = 0;
    virtual void ExpandAll() = 0;
    virtual void CollapseAll() = 0;

    virtual void SetDisplayMode(NavigationDisplayMode mode) = 0;
    virtual void OnViewStateChanged(unsigned viewId) = 0;
    virtual void UpdateFromApplicationViews(const std::wstring& status) = 0;
    virtual ViewState GetMaxState() const = 0;
    virtual void LoadStateIcons() = 0;
    virtual void SetStateIcon(ViewState state, Icon icon) = 0;

    virtual void SetContextMenu(std::unique_ptr<INavigationMenu> menu) = 0;
};

} // namespace gui
