/*
 * Lays out boxes of known size and compares their places with worked-out coordinates. Box writes
 * one control, Lay builds a view from several and returns their places, and ScrollSize reads how
 * far the content of that view extends.
 */
#include "platform/window/Geometry.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;

// The location is inserted as raw attributes. Group 0, the default, means no group.
std::wstring Box(int width, int height, const std::wstring& location = {}, int group = 0)
{
    return L"<FdtStaticTextControl groupType='" + std::to_wstring(group) + L"'><OverwriteSize controlWidth='" +
           std::to_wstring(width) + L"' controlHeight='" + std::to_wstring(height) + L"'/><Location " + location +
           L"/></FdtStaticTextControl>";
}

class Layouts : public ViewFixture {
protected:
    std::vector<std::wstring> Lay(const std::wstring& attributes, const std::wstring& boxes)
    {
        BuildView(L"<GenericView " + attributes + L'>' + boxes + L"</GenericView>");
        std::vector<std::wstring> places;
        std::ranges::transform(All(L"Static"), std::back_inserter(places), PlaceOf);
        return places;
    }

    std::pair<int, int> ScrollSize() const
    {
        // Small enough that the contents measured here overflow both ways, so both ranges are set.
        // It resizes the view, so the places must be read before.
        win::SetBounds(view->GetHwnd(), {0, 0, 30, 30});
        const auto extent = [&](int bar) {
            int first = 0;
            int last = 0;
            GetScrollRange(view->GetHwnd(), bar, &first, &last);
            // The range includes its last position, so a content of 126 pixels has the range 0 to
            // 125.
            return last + 1;
        };
        return {extent(SB_HORZ), extent(SB_VERT)};
    }
};

TEST_F(Layouts, ASingleColumnStacksItemsAndPutsNeighboursOfOneGroupInARow)
{
    // Margin and gaps are 8. The second box stands at 8+50+8 = 66, the next row at 8+30+8 = 46.
    // The two boxes without a group do not share a row, and the last box is no neighbour of the
    // other one in group 6. The x of 500 is ignored.
    EXPECT_THAT(Lay(L"layoutManager='SingleColumnLayout'", Box(50, 30, L"x='500'", 5) + Box(60, 10, L"", 5) +
                                                               Box(20, 10, L"", 6) + Box(20, 20) + Box(20, 10) +
                                                               Box(20, 10, L"", 6)),
                ElementsAre(L"8,8 50x30", L"66,8 60x10", L"8,46 20x10", L"8,64 20x20", L"8,92 20x10", L"8,110 20x10"));
    EXPECT_EQ(ScrollSize(), std::pair(126, 120));
}

TEST_F(Layouts, ADoubleColumnLevelsItsColumnsAtEachNewRow)
{
    // The left column ends at 48 and the right one at 36 when the fourth box starts a new row, so
    // both go on at 48+8 = 56. The widest left box ends at 128, the divider follows at 144 and the
    // right column at 160. Column 2 is treated as column 1.
    EXPECT_THAT(
        Lay(L"layoutManager='DoubleColumnLayout' verticalDivider='1'",
            Box(100, 40) + Box(130, 10, L"column='1' newRow='0'") + Box(30, 10, L"column='2' newRow='0'") +
                Box(30, 10, L"column='1'") + Box(120, 10, L"newRow='0'")),
        ElementsAre(L"8,8 100x40", L"160,8 130x10", L"160,26 30x10", L"160,56 30x10", L"8,56 120x10", testing::_));
    const RECT divider = win::BoundsInParent(All(L"Static").back());
    EXPECT_EQ(divider.left, 144);
    EXPECT_NEAR(divider.bottom, 74, 2) << "an etched line adds its edges";
    EXPECT_EQ(ScrollSize(), std::pair(290, 74));
}

// There are no boxes, so each static window found is a divider. Even "false" draws one.
TEST_F(Layouts, AnyDividerTextButZeroDrawsIt)
{
    for (const auto& [attribute, dividers] : {std::pair(L"", 0u),
                                              {L"verticalDivider='0'", 0},
                                              {L"verticalDivider='2'", 1},
                                              {L"verticalDivider='false'", 1}})
        EXPECT_EQ(Lay(std::wstring(L"layoutManager='DoubleColumnLayout' ") + attribute, L"").size(), dividers);
}

TEST_F(Layouts, WithoutALayoutItemsStayWhereTheyAreDeclared)
{
    const std::wstring boxes = Box(10, 10, L"x='200' y='5'") + Box(10, 10, L"y='300'");
    EXPECT_THAT(Lay(L"", boxes), ElementsAre(L"200,5 10x10", L"0,300 10x10"));
    // The extent is the far edge of the boxes: 200+10 and 300+10. A missing coordinate counts as
    // 0.
    EXPECT_EQ(ScrollSize(), std::pair(210, 310));
    // The manager's name is case-sensitive, and an unknown one means no layout.
    EXPECT_THAT(Lay(L"layoutManager='singleColumnLayout'", boxes), ElementsAre(L"200,5 10x10", L"0,300 10x10"));
}

} // namespace
} // namespace gui
