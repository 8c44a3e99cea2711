/*
 * Checks which state images the navigation tree shows and when its items can be deleted. The tests
 * change a view through the controller or hand the tree a report, then read the entries' image
 * numbers. Entry 3 lies in 2 and 2 in 1, with 4 beside them, so the numbers tell how far a state
 * spreads.
 */
#include "tests/parameter_view_gui/areas/AreaFixture.h"
#include "tests/support/views/ControllerFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;

// WithIcons comes first among the bases, so the icons are loaded before ControllerFixture is
// built.
class NavigationArea : private WithIcons, public ControllerFixture {
protected:
    NavigationArea()
    {
        Parse(Entry(1, Entry(2, Entry(3))) + Entry(4),
              L"<GenericView viewId='1'/><GenericView viewId='2'><FdtTextControl tag='t'/></GenericView>");
    }

    // Of the entries 1 to 4. Each state's image has the state's number.
    std::vector<int> Images() const
    {
        std::vector<int> images;
        for (const unsigned viewId : {1, 2, 3, 4}) {
            TVITEMW item{.mask = TVIF_IMAGE, .hItem = tree.FindItemByViewId(viewId)};
            TreeView_GetItem(tree.Hwnd(), &item);
            images.push_back(item.iImage);
        }
        return images;
    }
};

TEST_F(NavigationArea, AViewsStateShowsOnItsEntryAndOnAllAboveIt)
{
    controller.UpdateView(2, L"<ControlData tag='t' modified='1'/>");
    EXPECT_THAT(Images(), ElementsAre(0, 0, 0, 0));

    tree.SetDisplayMode(NavigationDisplayMode::ViewStates);
    // The mode picks up the state that view 2 already has: 3 appears on entry 2 and its parent 1,
    // but not on 3 below it.
    EXPECT_THAT(Images(), ElementsAre(3, 3, 0, 0));
    controller.UpdateView(2, L"<ControlData tag='t' semanticError=''/>");
    EXPECT_THAT(Images(), ElementsAre(4, 4, 0, 0));
    EXPECT_EQ(tree.GetMaxState(), ViewState::Error);
}

TEST_F(NavigationArea, ReportedStatesCountOnlyInTheirModeAndWhenTheyAreReadable)
{
    const std::wstring report = L"<R><ApplicationView viewID='1' state='x'/><ApplicationView state='1'/>"
                                L"<ApplicationView viewID='3' state='2'/></R>";
    tree.UpdateFromApplicationViews(report);
    EXPECT_THAT(Images(), ElementsAre(0, 0, 0, 0));

    tree.SetDisplayMode(NavigationDisplayMode::ReportedStates);
    tree.UpdateFromApplicationViews(report);
    // Only the last element has both a view id and a number as its state. Its 2 stays on entry 3
    // and doesn't climb to 2 and 1, as a view's state does.
    EXPECT_THAT(Images(), ElementsAre(0, 0, 2, 0));
}

TEST_F(NavigationArea, AnItemGoesOnlyAfterItsChildren)
{
    const HTREEITEM root = tree.GetRootItem();
    tree.SelectView(3);
    EXPECT_FALSE(tree.DeleteItem(root));

    tree.DeleteChildren(root);
    EXPECT_FALSE(tree.FindEntryByTag(L"tag3") || tree.SelectView(2));
    EXPECT_TRUE(tree.DeleteItem(root));
    EXPECT_EQ(TreeView_GetCount(tree.Hwnd()), 1u);
}

} // namespace
} // namespace gui
