/*
 * Loads layout descriptions into a controller and checks the navigation tree, the views and the
 * selection that result. Several tests load one layout after another, because views and tree
 * entries are replaced by different rules. The others feed broken or extreme layouts and check
 * what remains.
 */
#include "parameter_view_gui/text/XmlFunctions.h"
#include "tests/support/views/ControllerFixture.h"

namespace gui {
namespace {

class LayoutParser : public ControllerFixture {
protected:
    // An entry's tag identifies it across layouts, where tree items are made anew. Without a
    // selected entry the result is "none".
    std::wstring SelectedTag() const
    {
        const NavigationEntry* entry = tree.GetEntry(tree.GetSelectedItem());
        return entry ? entry->tag : L"none";
    }
};

TEST_F(LayoutParser, BuildsTheTreeAndShowsTheViewOfItsFirstEntry)
{
    Parse(Entry(1, Entry(2)) + Entry(3), L"<Unknown viewId='9'/> text <GenericView viewId='1'/><TabbedContainer "
                                         L"viewId='2'><GenericView viewId='4'/></TabbedContainer>");

    EXPECT_EQ(TreeView_GetParent(tree.Hwnd(), tree.FindItemByViewId(2)), tree.GetRootItem());
    EXPECT_EQ(TreeView_GetNextSibling(tree.Hwnd(), tree.GetRootItem()), tree.FindItemByViewId(3));
    EXPECT_EQ(SelectedTag(), L"tag1");
    EXPECT_EQ(GetFocus(), tree.Hwnd());
    EXPECT_TRUE(controller.FindView(1) && controller.FindView(2));
    // View 4 belongs to its container and is not found by its own id, and an unknown element makes
    // no view.
    EXPECT_FALSE(controller.FindView(4) || controller.FindView(9));
}

TEST_F(LayoutParser, ASecondLayoutReplacesViewsByIdAndKeepsTheSelectionIfItCan)
{
    Parse(Entry(1) + Entry(2), L"<GenericView viewId='1'/><GenericView viewId='2'/>");
    tree.SelectView(2);
    // Kept to show that the window of a replaced view is destroyed.
    const HWND replaced = controller.FindView(2)->GetHwnd();

    // The tree is replaced as a whole, so entry 1 disappears. Views are replaced one by one by id,
    // so view 1 stays.
    Parse(Entry(5, Entry(2)), L"<GenericView viewId='2'/>");
    EXPECT_EQ(SelectedTag(), L"tag2");
    EXPECT_FALSE(IsWindow(replaced) || tree.FindItemByViewId(1));
    EXPECT_TRUE(controller.FindView(1));

    // Neither an empty layout nor one that is not well-formed clears the tree or moves the
    // selection.
    Parse(L"", L"");
    controller.LoadLayout(L"<NavigationArea><Entry/>");
    EXPECT_EQ(SelectedTag(), L"tag2");

    // Entry 2 is gone and entry 6 has no view, so nothing is selected.
    Parse(Entry(6), L"");
    EXPECT_EQ(SelectedTag(), L"none");
}

TEST_F(LayoutParser, OnlyTheText1HidesTheTree)
{
    // Stricter than TextToBool, which takes "true" as well.
    Parse(L"", L"", L"true");
    EXPECT_FALSE(controller.IsNavigationHidden());
    Parse(L"", L"", L"1");
    EXPECT_TRUE(controller.IsNavigationHidden());
}

TEST_F(LayoutParser, AViewThatFailsEndsTheLayoutAndLeavesThoseBeforeIt)
{
    // The second control of view 2 fails on its groupType after the view's window and first
    // control are made. The half-built view must go with its window, and view 3 is not reached.
    EXPECT_ANY_THROW(Parse(Entry(1),
                           L"<GenericView viewId='1'/><GenericView viewId='2'><FdtTextControl/><FdtTextControl "
                           L"groupType='x'/></GenericView><GenericView viewId='3'/>"));

    EXPECT_THAT(ChildrenOf(controller.Areas().splitter.Hwnd(), L"#32770"),
                testing::ElementsAre(controller.FindView(1)->GetHwnd()));
    EXPECT_FALSE(controller.FindView(2) || controller.FindView(3));
}

// An image that cannot be loaded is no control at all, so nothing else of its element is read.
TEST_F(LayoutParser, ABrokenImageIsLeftOutAndTheLayoutGoesOn)
{
    for (const wchar_t* source : {L"resourceId='999'", L"imagePath='missing.bmp'"}) {
        SCOPED_TRACE(source);
        // The bad groupType and column would end the layout if they were read, so an image that
        // fails to load has to be dropped before them.
        EXPECT_NO_THROW(Parse(Entry(1), std::wstring(L"<GenericView viewId='1'><FdtTextControl tag='a'/>"
                                                     L"<FdtImageControl tag='b' groupType='x' ") +
                                            source +
                                            L"><Location column='x'/></FdtImageControl><FdtButtonControl "
                                            L"tag='c'/></GenericView><GenericView viewId='2'/>"));
        ASSERT_TRUE(controller.FindView(1) && controller.FindView(2));
        const xml::Document controls = LoadXmlDocument(controller.FindView(1)->GetControlList());
        std::vector<std::wstring> tags;
        for (const xml::Node& control : controls.SelectAll(L"//Control"))
            tags.push_back(GetNodeText(control, L"./@tag"));
        EXPECT_THAT(tags, testing::ElementsAre(L"a", L"c"));
    }
}

TEST_F(LayoutParser, EndlessNestingCrashesNothing)
{
    // The first depth is already past the limit, the second is meant to exhaust a stack that grows
    // with each level. The option control gets the same nesting.
    for (const int depth : {200, 20000}) {
        std::wstring opening;
        std::wstring closing;
        for (int level = 0; level < depth; ++level) {
            opening += L"<Entry>";
            closing += L"</Entry>";
        }
        Parse(opening + closing, L"<GenericView><FdtOptionControl>" + opening + L"<Choice/>" + closing +
                                     L"</FdtOptionControl></GenericView>");
        // The tree stops at 100 entries, however deep the description goes.
        EXPECT_EQ(TreeView_GetCount(tree.Hwnd()), 100u);
    }
}

} // namespace
} // namespace gui
