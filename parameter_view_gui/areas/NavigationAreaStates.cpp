/*
 * Computes the state of each navigation entry and shows it as the item's icon. In the ViewStates
 * mode the states are pulled from the controller's views and passed up the tree, so that a parent
 * shows the worst below it. In the ReportedStates mode they come from an XML status and apply only
 * to the entries with the reported view id. Both ways end in ShowState, which stores the state and
 * sets the image.
 */
#include "parameter_view_gui/areas/NavigationArea.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"

#include <algorithm>

namespace gui {
namespace {

// Normal has to come first: it thereby gets image 0, which ImageOf also returns for a state
// without an image.
constexpr std::pair<ViewState, Icon> StateIcons[] = {
    {ViewState::Normal, Icon::Normal},         {ViewState::NotAvailable, Icon::NotAvailable},
    {ViewState::Refreshing, Icon::Refreshing}, {ViewState::Modified, Icon::Modified},
    {ViewState::Error, Icon::Error},
};

} // namespace

void CNavigationArea::SetDisplayMode(NavigationDisplayMode mode)
{
    // The exchange stores the new mode and yields the old one, so setting the same mode again does
    // nothing.
    if (std::exchange(m_mode, mode) == mode)
        return;
    TreeView_SetImageList(Hwnd(), mode == NavigationDisplayMode::NoIcons ? nullptr : m_images.get(), TVSIL_NORMAL);
    if (mode == NavigationDisplayMode::ViewStates)
        ShowViewStates(nullptr);
    // Nothing has been reported yet in this mode, so states left over from the other mode are
    // wiped.
    if (mode == NavigationDisplayMode::ReportedStates) {
        for (auto& [item, entry] : m_entries)
            ShowState(entry, ViewState::Normal);
    }
}

void CNavigationArea::OnViewStateChanged(unsigned viewId)
{
    if (m_mode != NavigationDisplayMode::ViewStates)
        return;
    // A change can alter every ancestor, so the whole branch is computed again from its top-level
    // item. If no item has the view id, branch is null and the whole tree is done.
    HTREEITEM branch = FindItemByViewId(viewId);
    while (branch && TreeView_GetParent(Hwnd(), branch))
        branch = TreeView_GetParent(Hwnd(), branch);
    ShowViewStates(branch);
}

void CNavigationArea::UpdateFromApplicationViews(const std::wstring& status)
{
    const xml::Document document = LoadXmlDocument(status);
    if (m_mode != NavigationDisplayMode::ReportedStates || !document)
        return;
    for (const xml::Node& view : document.SelectAll(L"//ApplicationView")) {
        com::Guard([&] {
            const unsigned viewId = TextToULong(GetNodeText(view, L"./@viewID"));
            const auto state = static_cast<ViewState>(TextToULong(GetNodeText(view, L"./@state")));
            // Goes on after a match, since several items may lead to the same view.
            for (auto& [item, entry] : m_entries) {
                if (entry.viewId == viewId)
                    ShowState(entry, state);
            }
        });
    }
}

ViewState CNavigationArea::GetMaxState() const
{
    ViewState worst = ViewState::Normal;
    // In the ViewStates mode the top-level items suffice, as each already holds the worst of its
    // branch.
    for (const HTREEITEM item : ChildrenOf(nullptr)) {
        if (const NavigationEntry* entry = GetEntry(item))
            worst = std::max(worst, entry->state);
    }
    return worst;
}

void CNavigationArea::LoadStateIcons()
{
    ImageList_RemoveAll(m_images.get());
    m_imageOfState.clear();
    for (const auto& [state, icon] : StateIcons)
        SetStateIcon(state, icon);
}

void CNavigationArea::SetStateIcon(ViewState state, Icon icon)
{
    constexpr int Append = -1;
    // Normal must stay at index 0, so its image is replaced in place. Any other state gets a new
    // image at the end: after loading, Modified has index 3, and setting it again gives it 5.
    const bool replace = state == ViewState::Normal && ImageList_GetImageCount(m_images.get()) > 0;
    m_imageOfState[state] = ImageList_ReplaceIcon(m_images.get(), replace ? 0 : Append, GetIcon(icon));
}

// Each item shows the worst of its own view and of all below it. Null stands for the whole tree.
ViewState CNavigationArea::ShowViewStates(HTREEITEM item)
{
    ViewState worst = ViewState::Normal;
    // Relies on a worse state having the greater value. Children come first, because the item's
    // own result includes theirs.
    for (const HTREEITEM child : ChildrenOf(item))
        worst = std::max(worst, ShowViewStates(child));
    if (const auto found = m_entries.find(item); found != m_entries.end()) {
        // An item whose view is not found shows just the worst of its children.
        if (const IApplicationView* view = m_controller.FindView(found->second.viewId))
            worst = std::max(worst, view->GetState());
        ShowState(found->second, worst);
    }
    return worst;
}

void CNavigationArea::ShowState(NavigationEntry& entry, ViewState state)
{
    entry.state = state;
    // Both images are set, or the item would change its icon on being selected.
    TVITEMW item{.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE,
                 .hItem = entry.item,
                 .iImage = ImageOf(state),
                 .iSelectedImage = ImageOf(state)};
    TreeView_SetItem(Hwnd(), &item);
}

int CNavigationArea::ImageOf(ViewState state) const
{
    const auto found = m_imageOfState.find(state);
    return found == m_imageOfState.end() ? 0 : found->second;
}

} // namespace gui
