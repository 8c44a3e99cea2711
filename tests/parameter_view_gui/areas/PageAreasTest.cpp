/*
 * Checks how a page's height is shared among its stacked areas. HeightsAt sets the height, runs
 * the layout and returns what the areas got, so a test pairs a page height with the expected
 * split. When room is short, the status bar is served first, then the toolbar, then the buttons,
 * while the header and the view go down to 0.
 */
#include "platform/window/Geometry.h"
#include "tests/support/views/ControllerFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;

class PageLayout : public ControllerFixture {
protected:
    // From top to bottom, and each area must begin where the one above it ends.
    std::vector<LONG> HeightsAt(int pageHeight)
    {
        win::SetBounds(areas.page, {0, 0, 800, pageHeight});
        areas.Layout();
        std::vector<LONG> heights;
        LONG top = 0;
        for (const HWND area : {areas.identification.Hwnd(), areas.toolbar.Hwnd(), areas.splitter.Hwnd(),
                                areas.actions.Hwnd(), areas.status.Hwnd()}) {
            const RECT bounds = win::BoundsInParent(area);
            // The exchange yields the bottom of the area above and stores this one's for the next
            // pass, so both a gap and an overlap fail.
            EXPECT_EQ(std::exchange(top, bounds.bottom), bounds.top);
            heights.push_back(win::Height(bounds));
        }
        return heights;
    }

    PageAreas& areas = controller.Areas();
};

TEST_F(PageLayout, TheViewGetsWhatTheBarsLeaveAndTheStatusBarIsServedFirst)
{
    const int header = areas.identification.Height();
    const int toolbar = areas.toolbar.Height();
    const int buttons = areas.actions.Height();
    const int status = areas.status.Height();
    EXPECT_THAT(HeightsAt(header + toolbar + 99 + buttons + status), ElementsAre(header, toolbar, 99, buttons, status));
    // The 5 pixels left by the status bar and the toolbar go to the buttons before the header gets
    // any.
    EXPECT_THAT(HeightsAt(toolbar + 5 + status), ElementsAre(0, toolbar, 0, 5, status));
    EXPECT_THAT(HeightsAt(status - 1), ElementsAre(0, 0, 0, 0, status - 1));

    controller.HideToolbar(true);
    controller.HideActionArea(true);
    EXPECT_THAT(HeightsAt(header + 99 + status), ElementsAre(header, 0, 99, 0, status));
}

} // namespace
} // namespace gui
