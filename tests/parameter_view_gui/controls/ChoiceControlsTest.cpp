/*
 * Checks the controls that choose among given values: a combo box, option buttons and check boxes
 * for bits. Build makes the view from markup, Feed hands the control new data, and keys or clicks
 * play the user. The page records events, so the tests can tell that a user's change raises one
 * and new data doesn't.
 */
#include "platform/window/Properties.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The second choice lies inside another element and still counts: the combo box gets three lines.
const std::wstring Choices =
    L"<Choice caption='Off' tag='0'/><Any><Choice caption='On' tag='1'/></Any><Choice caption='Auto' tag='2'/>";

class ComboBox : public ViewFixture {
protected:
    ComboBox() { Build(L"<FdtComboBoxControl tag='t'>" + Choices + L"</FdtComboBoxControl>"); }

    HWND Box() const { return First(L"ComboBox"); }
    LRESULT Send(UINT message, WPARAM wParam = 0) const { return SendMessageW(Box(), message, wParam, 0); }
};

TEST_F(ComboBox, ShowsTheLineOfTheValueOrNone)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"value='1'", L"On"}, {L"value='9'", L""}, {L"value='2' available='0'", L"Auto"}, {L"", L""}};
    for (const auto& [attributes, line] : cases) {
        Feed(attributes);
        EXPECT_EQ(win::GetText(Box()), line) << testing::PrintToString(attributes);
    }
    EXPECT_THAT(page.TakeEvents(), IsEmpty());
}

TEST_F(ComboBox, OnlyAChoiceCollectionReplacesTheList)
{
    Feed(L"", L"<Choice caption='Stray'/>");
    EXPECT_EQ(Send(CB_GETCOUNT), 3);

    Feed(L"value='x'",
         L"<ChoiceCollection><Choice caption='Z' tag='x'/><Choice caption='A' tag='x'/></ChoiceCollection>");
    EXPECT_EQ(Send(CB_GETCOUNT), 2);
    // Both lines have the tag x, and the first in the document wins.
    EXPECT_EQ(win::GetText(Box()), L"Z");
}

TEST_F(ComboBox, TheUsersChoiceIsRaisedEvenAfterAFailedUpdateAndMayBeRejected)
{
    // The text of 'enabled' makes the update throw. If events are held back during an update, that
    // must end even then, or the key press below would raise nothing.
    EXPECT_ANY_THROW(Feed(L"value='0' enabled='maybe'"));
    page.rejection = L"Not now";
    Send(WM_KEYDOWN, VK_DOWN);

    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=line 1 1"));
    EXPECT_EQ(view->GetState(), ViewState::Error);
    EXPECT_EQ(TooltipOf(StateIcon()), L"Not now");
}

TEST_F(ComboBox, TheOpenedListHasRoomForItsLines)
{
    Send(CB_SHOWDROPDOWN, TRUE);
    COMBOBOXINFO parts{.cbSize = sizeof parts};
    GetComboBoxInfo(Box(), &parts);
    RECT list{};
    GetClientRect(parts.hwndList, &list);
    EXPECT_GE(list.bottom, 3 * Send(CB_GETITEMHEIGHT));
}

class Buttons : public ViewFixture {
protected:
    void BuildBits()
    {
        Build(L"<FdtBitEnumeratedControl tag='t'><BitEnumerator value='1' tooltip='First'/><BitEnumerator value='2'/>"
              L"<BitEnumerator value='4'/><BitEnumerator value='6'/><BitEnumerator "
              L"value='none'/></FdtBitEnumeratedControl>");
    }

    void ClickAt(size_t position) const { Click(All(L"Button").at(position)); }

    std::string Marks() const
    {
        std::string marks;
        for (const HWND button : All(L"Button"))
            marks += SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? 'x' : '-';
        return marks;
    }
};

TEST_F(Buttons, AnOptionFollowsTheValueAndDefaultsToTheFirst)
{
    Build(L"<FdtOptionControl tag='t'>" + Choices + L"</FdtOptionControl>");
    EXPECT_EQ(Marks(), "x--");
    for (const auto& [attributes, marks] : {std::pair(L"value='2'", "--x"), {L"value='9'", "---"}, {L"", "x--"}}) {
        Feed(attributes);
        EXPECT_EQ(Marks(), marks);
    }
    EXPECT_THAT(page.TakeEvents(), IsEmpty());
    EXPECT_EQ(PlaceOf(All(L"Button").at(2)), L"194,60 160x16");
}

TEST_F(Buttons, OnlyANewOptionIsRaisedAndOtherGroupsKeepTheirs)
{
    Build(L"<FdtOptionControl tag='t'>" + Choices + L"</FdtOptionControl><FdtOptionControl>" + Choices +
          L"</FdtOptionControl>");
    // Position 0 is checked from the start and position 1 is clicked twice, so only one of the
    // three clicks brings a new option. The second group keeps its default, the fourth mark.
    for (const size_t position : {0, 1, 1})
        ClickAt(position);
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=option 1"));
    EXPECT_EQ(Marks(), "-x-x--");
}

TEST_F(Buttons, ABoxIsCheckedWhenAllItsBitsAreSet)
{
    BuildBits();
    EXPECT_EQ(TooltipOf(First(L"Button")), L"First");
    // 5 is 4 + 1, so the boxes 1 and 4 are checked, while 6 would need both 4 and 2. The box with
    // 'none' has no bits that could be missing and stays checked throughout. -1 leaves the marks
    // of 5; as a mask it would check them all.
    for (const auto& [attributes, marks] : {std::pair(L"value='5'", "x-x-x"),
                                            {L"value='-1'", "x-x-x"},
                                            {L"value='6'", "-xxxx"},
                                            {L"value='7' available='0'", "----x"}}) {
        Feed(attributes);
        EXPECT_EQ(Marks(), marks) << testing::PrintToString(attributes);
    }
}

TEST_F(Buttons, AClickChangesOnlyItsBitsAndTheValueIsValidated)
{
    BuildBits();
    // 21 is 16 + 4 + 1, and no box stands for 16, which has to survive the clicks. Box 2 makes 23,
    // box 1 then makes 22, the box without bits raises nothing, and box 6 clears 4 and 2 together.
    // The remaining 16 is below the minimum of 17, hence invalid.
    Feed(L"value='21'", L"<Validator type='numericRange' min='17'/>");
    ClickAt(1);
    EXPECT_EQ(Marks(), "xxxxx");
    for (const size_t position : {0, 4, 3})
        ClickAt(position);

    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=bits 23", L"t=bits 22", L"t=bits 16 (invalid)"));
    EXPECT_EQ(Marks(), "----x");
    EXPECT_EQ(view->GetState(), ViewState::Error);
}

} // namespace
} // namespace gui
