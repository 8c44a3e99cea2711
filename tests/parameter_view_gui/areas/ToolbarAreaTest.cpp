/*
 * Checks the toolbar through the messages of the toolbar control itself: the count, state and
 * style of its buttons, their tooltips, and the events that mouse clicks raise. The fixture gives
 * the area a context that notes the state of each action, and the test of clicks compares these
 * notes. Buttons are mostly addressed by command id; the test of types reads the one added last by
 * its index.
 */
#include "parameter_view_gui/areas/ToolbarArea.h"

#include "tests/parameter_view_gui/areas/AreaFixture.h"

namespace gui {
namespace {

// Writes down the state of each action as well.
class ActionStates : public RecordingContext {
public:
    // Notes an action as its id and state, such as 10:1, then passes the event on whatever its
    // type, so the base class still records it and decides the result.
    bool HandleEvent(CUIEventBase& event) override
    {
        if (const auto* action = dynamic_cast<const CActionEvent*>(&event))
            states.push_back(std::to_wstring(action->actionId) + L':' +
                             std::to_wstring(static_cast<int>(action->state)));
        return RecordingContext::HandleEvent(event);
    }

    std::vector<std::wstring> states;
};

class ToolbarArea : public AreaFixture {
protected:
    std::wstring Tooltip(UINT_PTR id)
    {
        // The area gets no more than the button's id. The text it points to is copied into a
        // string before the request goes out of scope.
        NMTTDISPINFOW request{.hdr = {.idFrom = id}};
        return area.GetTooltipText(request) ? request.lpszText : L"no answer";
    }

    LRESULT ButtonCount() const { return SendMessageW(area.Hwnd(), TB_BUTTONCOUNT, 0, 0); }

    // With the mouse, as the user does.
    void ClickOn(int id) const
    {
        RECT bounds{};
        SendMessageW(area.Hwnd(), TB_GETRECT, id, reinterpret_cast<LPARAM>(&bounds));
        const LPARAM middle = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        // Mouse messages leave it to the toolbar to toggle a check and to ignore a disabled
        // button, which a command sent directly would bypass.
        SendMessageW(area.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, middle);
        SendMessageW(area.Hwnd(), WM_LBUTTONUP, 0, middle);
    }

    LRESULT StateOf(int id) const { return SendMessageW(area.Hwnd(), TB_GETSTATE, id, 0); }

    // Must be declared before the area, which is given it on construction: members are built in
    // this order and destroyed in reverse.
    ActionStates context;
    CToolbarArea area{parent.Hwnd(), context};
};

TEST_F(ToolbarArea, OnlyAnEnabledButtonHasItsOwnTooltipAndALongOneIsCut)
{
    area.AddFileButton({1, ToolbarButtonType::Push, std::wstring(300, L'x')}, picture);
    area.AddResourceButton({2, ToolbarButtonType::Disabled, L"Second"}, 113);
    // 255 of the 300 characters are kept and three dots added, 258 in all.
    EXPECT_EQ(Tooltip(1), std::wstring(255, L'x') + L"...");
    EXPECT_EQ(Tooltip(2), L"text 27");

    area.EnableButton(2, true);
    area.RemoveButton(1);
    // An id without a button gets the same answer as a disabled button.
    EXPECT_EQ(Tooltip(1), L"text 27");
    EXPECT_EQ(Tooltip(2), L"Second");
    EXPECT_EQ(ButtonCount(), 1);
}

TEST_F(ToolbarArea, EachTypeGivesItsButtonItsStateAndStyle)
{
    // The last row's type 7 is none of the others and ends as a disabled push button.
    const struct {
        ToolbarButtonType type;
        BYTE state, style;
    } cases[] = {
        {ToolbarButtonType::Checked, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK},
        {ToolbarButtonType::Unchecked, TBSTATE_ENABLED, BTNS_CHECK},
        {ToolbarButtonType::Push, TBSTATE_ENABLED, BTNS_BUTTON},
        {ToolbarButtonType::Disabled, 0, BTNS_BUTTON},
        {static_cast<ToolbarButtonType>(7), 0, BTNS_BUTTON},
    };
    for (const auto& [type, state, style] : cases) {
        const int id = 10 + static_cast<int>(type);
        SCOPED_TRACE(id);
        area.AddFileButton({id, type, L"Tip"}, picture);
        TBBUTTON button{};
        ASSERT_TRUE(SendMessageW(area.Hwnd(), TB_GETBUTTON, ButtonCount() - 1, reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, id);
        EXPECT_EQ(button.fsState, state);
        EXPECT_EQ(button.fsStyle, style);
    }

    area.AddSeparator();
    TBBUTTON separator{};
    SendMessageW(area.Hwnd(), TB_GETBUTTON, ButtonCount() - 1, reinterpret_cast<LPARAM>(&separator));
    EXPECT_EQ(separator.fsStyle, BTNS_SEP);
    EXPECT_EQ(ButtonCount(), 6);
}

// The state of an action is 0 for a button that is now checked, 1 for one that is now unchecked, and 2 for a push.
TEST_F(ToolbarArea, AClickTogglesACheckButtonAndReportsItsNewState)
{
    area.AddFileButton({10, ToolbarButtonType::Checked, L"Show/Hide navigation tree."}, picture);
    area.AddFileButton({11, ToolbarButtonType::Unchecked, L""}, picture);
    area.AddFileButton({12, ToolbarButtonType::Push, L""}, picture);
    area.AddFileButton({13, ToolbarButtonType::Disabled, L""}, picture);

    for (const int id : {10, 10, 11, 12, 13})
        ClickOn(id);
    // Button 10 starts checked, so its two clicks uncheck it and check it again: 1, then 0. Button
    // 11 starts unchecked and gives 0, the push button gives 2, and the disabled button 13 gives
    // nothing.
    EXPECT_THAT(context.states, testing::ElementsAre(L"10:1", L"10:0", L"11:0", L"12:2"));
    EXPECT_EQ(StateOf(10), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(StateOf(11), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(StateOf(12), TBSTATE_ENABLED);
    EXPECT_EQ(StateOf(13), 0);
}

TEST_F(ToolbarArea, WithoutAPictureThereIsNoButton)
{
    const ToolbarButton button{1, ToolbarButtonType::Push, L""};
    area.AddIconButton(button, nullptr);
    area.AddResourceButton(button, 999);
    area.AddFileButton(button, L"missing.bmp");
    EXPECT_EQ(ButtonCount(), 0);
}

} // namespace
} // namespace gui
