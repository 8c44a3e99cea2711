/*
 * Checks how a bar of action buttons places its windows and turns clicks into page events. The
 * fixture makes the bar 800 pixels wide; the tests then read the buttons' left edges or the events
 * the page recorded. The edges come in the order in which the buttons were added.
 */
#include "parameter_view_gui/areas/ActionArea.h"

#include "platform/window/Geometry.h"
#include "tests/parameter_view_gui/areas/AreaFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;

class ActionArea : public AreaFixture {
protected:
    ActionArea() { win::SetBounds(area.Hwnd(), {0, 0, 800, 50}); }

    std::vector<HWND> Buttons() const { return ChildrenOf(area.Hwnd(), L"Button"); }

    std::vector<LONG> LeftEdges() const
    {
        std::vector<LONG> edges;
        for (const HWND button : Buttons())
            edges.push_back(win::BoundsInParent(button).left);
        return edges;
    }

    CActionArea area{parent.Hwnd(), page};
};

TEST_F(ActionArea, ButtonsLineUpFromEitherEndAndMakeRoomForALogo)
{
    area.AddButton(0, L"Cancel", ButtonSide::Right);
    area.AddButtonAt(5, L"Help", ButtonSide::Left, {0, 0, 40, 28});
    area.AddButton(1, L"OK", ButtonSide::Right);
    area.AddButton(6, L"Print", ButtonSide::Left);
    // A later button on the right takes the outer place: OK stands at 690 and Cancel 110 further
    // in, at 580. Help ends at 50, so Print begins at 60.
    EXPECT_THAT(LeftEdges(), ElementsAre(580, 10, 690, 60));

    EXPECT_TRUE(area.SetLogoImage(picture));
    EXPECT_FALSE(area.SetLogoImage(L"missing.bmp"));
    EXPECT_TRUE(area.RemoveButton(1));
    // The failed load keeps the first picture, so the left row stays shifted by 16. With OK gone,
    // Cancel takes 690.
    EXPECT_THAT(LeftEdges(), ElementsAre(690, 26, 76));

    area.SetLogoText(L"", {}, 0);
    win::SetBounds(area.Hwnd(), {0, 0, 500, 50});
    EXPECT_THAT(LeftEdges(), ElementsAre(390, 10, 60));
}

TEST_F(ActionArea, AnIdNamesOneButtonWhoseClickRaisesIt)
{
    EXPECT_TRUE(area.AddButton(2, L"Apply", ButtonSide::Right));
    EXPECT_FALSE(area.AddButton(2, L"Again", ButtonSide::Left));
    EXPECT_FALSE(area.RemoveButton(3) || area.SetButtonText(3, L"None"));

    std::ranges::for_each(Buttons(), Click);
    // IDCANCEL is 2, the button's own id, but no control sends this message, so it must raise no
    // second event.
    SendMessageW(area.Hwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"action 2 []"));
}

} // namespace
} // namespace gui
