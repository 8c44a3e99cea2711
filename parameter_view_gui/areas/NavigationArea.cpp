/*
 * Keeps a tree control and a map from its item handles to navigation entries in step, and shows
 * the view of whichever item gets selected. Items are added and removed in both places together. A
 * selection, whether by mouse, keyboard or code, comes back as a reflected TVN_SELCHANGEDW, and
 * OnMessage looks up the entry and asks the controller for its view. A right click selects the
 * item under the pointer and then opens the context menu, whose command arrives as WM_COMMAND.
 */
#include "parameter_view_gui/areas/NavigationArea.h"

#include "platform/com/Error.h"
#include "platform/window/Reflection.h"

#include <algorithm>
#include <windowsx.h>

namespace gui {
namespace {

// Returns x unchanged if the point lies on a monitor, otherwise the nearest x in the closest
// monitor's work area: 2000 becomes 1920 if that area spans 0 to 1920.
int OnSomeMonitor(POINT point)
{
    if (MonitorFromPoint(point, MONITOR_DEFAULTTONULL))
        return point.x;
    MONITORINFO nearest{.cbSize = sizeof nearest};
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &nearest);
    return std::clamp(point.x, nearest.rcWork.left, nearest.rcWork.right);
}

} // namespace

CNavigationArea::CNavigationArea(HWND parent, IUIController& controller)
    : m_controller(controller), m_images(win::MakeImageList({IconSize, IconSize}))
{
    Create({.className = WC_TREEVIEWW,
            .parent = parent,
            .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | TVS_HASBUTTONS |
                     TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS});
    // Needed before the first AddEntry, which asks ImageOf for the normal image.
    LoadStateIcons();
}

// The tree goes before its images, and selects nothing on its way.
CNavigationArea::~CNavigationArea()
{
    // With the map empty, a selection change sent while the tree is destroyed finds no entry, so
    // the controller is not called.
    m_entries.clear();
    Destroy();
}

NavigationEntry& CNavigationArea::AddEntry(unsigned viewId, const std::wstring& label, HTREEITEM parent,
                                           HTREEITEM after)
{
    // The structure wants a writable pointer, hence the copy.
    std::wstring text = label;
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = after};
    insertion.item = {.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE,
                      .pszText = text.data(),
                      .iImage = ImageOf(ViewState::Normal),
                      .iSelectedImage = ImageOf(ViewState::Normal)};
    const HTREEITEM item = TreeView_InsertItem(Hwnd(), &insertion);
    if (!item)
        com::Throw(E_FAIL);
    // The reference stays valid while other entries come and go, as map nodes do not move; it ends
    // with the entry itself.
    return m_entries[item] = {viewId, item};
}

bool CNavigationArea::DeleteItem(HTREEITEM item)
{
    // The control deletes an item's descendants along with it, which would leave their entries
    // behind in the map, so an item with children is refused. The map is asked first, so that an
    // unknown handle never reaches the control.
    if (!m_entries.contains(item) || TreeView_GetChild(Hwnd(), item))
        return false;
    m_entries.erase(item);
    TreeView_DeleteItem(Hwnd(), item);
    return true;
}

void CNavigationArea::DeleteChildren(HTREEITEM item)
{
    // Goes depth first, because DeleteItem refuses an item that still has children. ChildrenOf
    // returns a finished list, so deleting does not disturb the walk. Null empties the whole tree.
    for (const HTREEITEM child : ChildrenOf(item)) {
        DeleteChildren(child);
        DeleteItem(child);
    }
}

void CNavigationArea::Clear()
{
    m_entries.clear();
    TreeView_DeleteAllItems(Hwnd());
}

const NavigationEntry* CNavigationArea::GetEntry(HTREEITEM item) const
{
    const auto found = m_entries.find(item);
    return found == m_entries.end() ? nullptr : &found->second;
}

const NavigationEntry* CNavigationArea::FindEntryByTag(const std::wstring& tag) const
{
    // The map is ordered by handle, so if several entries share a tag, the one found need not be
    // the topmost in the tree.
    for (const auto& [item, entry] : m_entries) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

HTREEITEM CNavigationArea::FindItemByViewId(unsigned viewId) const
{
    for (const auto& [item, entry] : m_entries) {
        if (entry.viewId == viewId)
            return item;
    }
    return nullptr;
}

void CNavigationArea::SelectAndFocus(HTREEITEM item)
{
    TreeView_SelectItem(Hwnd(), item);
    if (Hwnd())
        SetFocus(Hwnd());
}

bool CNavigationArea::SelectView(unsigned viewId)
{
    const HTREEITEM item = FindItemByViewId(viewId);
    if (item)
        TreeView_SelectItem(Hwnd(), item);
    return item != nullptr;
}

void CNavigationArea::ExpandAll()
{
    ExpandBelow(nullptr, TVE_EXPAND);
    if (const HTREEITEM selected = GetSelectedItem())
        TreeView_EnsureVisible(Hwnd(), selected);
}

void CNavigationArea::CollapseAll()
{
    ExpandBelow(nullptr, TVE_COLLAPSE);
}

std::optional<LRESULT> CNavigationArea::OnMessage(const win::Message& message)
{
    if (win::IsReflectedNotification(message, TVN_SELCHANGEDW)) {
        if (const NavigationEntry* entry = GetEntry(GetSelectedItem()))
            m_controller.ShowView(entry->viewId);
        return 0;
    }
    if (win::IsReflectedNotification(message, NM_RCLICK)) {
        OnRightClick();
        return TRUE;
    }
    switch (message.id) {
    case WM_COMMAND:
        // A command from a control has its handle in lParam; one from the menu has null there.
        if (!m_menu || message.lParam)
            return std::nullopt;
        m_menu->OnCommand(LOWORD(message.wParam));
        return 0;
    case WM_HELP:
        m_controller.ShowHelp(NavigationAreaHelpSource, reinterpret_cast<const HELPINFO*>(message.lParam)->dwContextId);
        return TRUE;
    case WM_USER: return TRUE;
    default: return std::nullopt;
    }
}

void CNavigationArea::OnRightClick()
{
    const DWORD position = GetMessagePos();
    // The macros keep the sign: on a monitor to the left of the primary one, x may be -5, which
    // LOWORD would turn into 65531.
    const POINT onScreen = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    TVHITTESTINFO hit{.pt = onScreen};
    ScreenToClient(Hwnd(), &hit.pt);
    // The selection moves before the menu opens, so that the menu's commands meet the clicked item
    // as the selected one.
    if (const HTREEITEM item = TreeView_HitTest(Hwnd(), &hit))
        TreeView_SelectItem(Hwnd(), item);
    if (m_menu && Hwnd() && onScreen.x >= 0 && onScreen.y >= 0)
        TrackPopupMenu(m_menu->GetMenu(), TPM_RIGHTBUTTON, OnSomeMonitor(onScreen), onScreen.y, 0, Hwnd(), nullptr);
}

std::vector<HTREEITEM> CNavigationArea::ChildrenOf(HTREEITEM item) const
{
    std::vector<HTREEITEM> children;
    HTREEITEM child = item ? TreeView_GetChild(Hwnd(), item) : GetRootItem();
    for (; child; child = TreeView_GetNextSibling(Hwnd(), child))
        children.push_back(child);
    return children;
}

void CNavigationArea::ExpandBelow(HTREEITEM item, UINT action)
{
    for (const HTREEITEM child : ChildrenOf(item)) {
        TreeView_Expand(Hwnd(), child, action);
        ExpandBelow(child, action);
    }
}

} // namespace gui
