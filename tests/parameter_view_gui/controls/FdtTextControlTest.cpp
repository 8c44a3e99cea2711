/*
 * Exercises a text control through the window messages that its edit receives and through control
 * data fed to it. Typing changes the text and the state at once, but a report goes to the page
 * only on Enter or when the focus leaves. Control data replace the text without causing a report.
 * The fixture's control has the tag t, which is why reports read t=text.
 */
#include "platform/window/Properties.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const wchar_t* Range = L"<Validator type='numericRange' min='0' max='125'/>";

class TextControl : public ViewFixture {
protected:
    TextControl() { Build(L"<FdtTextControl controlId='3' tag='t' label='Address' unit='mm'/>"); }

    HWND Edit() const { return First(L"Edit"); }
};

TEST_F(TextControl, AnEditIsReportedOnceByEnterOrByLeaving)
{
    TypeInto(Edit(), L"12");
    // Releasing a character key must not send the edit; that is left to Enter and to leaving.
    SendMessageW(Edit(), WM_KEYUP, '2', 0);
    EXPECT_THAT(page.TakeEvents(), IsEmpty());

    PressEnter(Edit());
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=12"));
    EXPECT_EQ(page.lastSource.viewId, 7u);
    EXPECT_EQ(page.lastSource.controlId, 3);

    // With nothing typed since the last report, this Enter must add no event; a second t=12 would
    // show up in the next check.
    PressEnter(Edit());
    TypeInto(Edit(), L"13");
    LeaveControl();
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=13"));
}

TEST_F(TextControl, TheStateFollowsEveryKeyAndAnInvalidTextIsSentAsSuch)
{
    Feed(L"value='1'", Range);
    TypeInto(Edit(), L"126");
    EXPECT_EQ(view->GetState(), ViewState::Error);
    EXPECT_EQ(TooltipOf(StateIcon()), L"within 0 and 125");
    PressEnter(Edit());
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=126 (invalid)"));

    // Backspace turns 126 into 12, which lies within 0 and 125, so the error goes before Enter is
    // pressed.
    SendMessageW(Edit(), WM_CHAR, L'\b', 0);
    EXPECT_EQ(view->GetState(), ViewState::Normal);
    EXPECT_EQ(TooltipOf(StateIcon()), L"");
}

TEST_F(TextControl, ObeysTheStandardEditCommandsUnlessItIsReadOnly)
{
    constexpr WPARAM Clear = 0xE120;
    constexpr WPARAM ClearAll = 0xE121;
    constexpr WPARAM SelectAll = 0xE12A;
    constexpr WPARAM Undo = 0xE12B;
    const auto textAfter = [&](WPARAM command) {
        SendMessageW(Edit(), WM_COMMAND, command, 0);
        return win::GetText(Edit());
    };

    Feed(L"value='12'");
    // The order matters: SelectAll gives Clear something to delete, and Undo then brings the
    // deleted 12 back.
    EXPECT_EQ(textAfter(SelectAll), L"12");
    EXPECT_EQ(textAfter(Clear), L"");
    EXPECT_EQ(textAfter(Undo), L"12");
    Feed(L"value='13'");
    EXPECT_EQ(textAfter(ClearAll), L"");
    Feed(L"value='14' enabled='0'");
    EXPECT_EQ(textAfter(ClearAll), L"14");
}

TEST_F(TextControl, ControlDataReplaceWhatWasTypedAndNothingIsSent)
{
    // The second text equals the value fed, so both a differing and an identical edit must be
    // forgotten.
    for (const wchar_t* typed : {L"other", L"stored"}) {
        TypeInto(Edit(), typed);
        Feed(L"value='stored'");
        LeaveControl();
        EXPECT_EQ(win::GetText(Edit()), L"stored");
    }
    EXPECT_THAT(page.TakeEvents(), IsEmpty());
}

TEST_F(TextControl, ARefreshKeepsTheSelectionOfTheFieldBeingEntered)
{
    Feed(L"value='1234'");
    SendMessageW(Edit(), EM_SETSEL, 0, -1);
    Feed(L"value='1234'");
    // The 5 replaces the whole text only if the refresh left all four digits selected.
    SendMessageW(Edit(), WM_CHAR, L'5', 0);
    EXPECT_EQ(win::GetText(Edit()), L"5");
}

TEST_F(TextControl, AbsentTextsStayAndAbsentFlagsReturnToTheirDefaults)
{
    Feed(L"value='1' label='New' unit='m' tooltip='Tip' enabled='false' visible='0'", Range);
    EXPECT_TRUE(win::HasStyle(Edit(), ES_READONLY));
    EXPECT_THAT(All(L"Static"), testing::Each(testing::ResultOf(IsShown, false)));

    // Empty data keep the texts but make the control visible and editable again. The validator
    // goes too: the text typed below is sent without the invalid mark.
    Feed(L"");
    EXPECT_EQ(win::GetText(Edit()), L"1");
    EXPECT_EQ(win::GetText(Label()), L"New");
    EXPECT_EQ(win::GetText(All(L"Static").at(2)), L"m");
    EXPECT_EQ(TooltipOf(Label()), L"Tip");
    EXPECT_TRUE(IsShown(Edit()));
    TypeInto(Edit(), L"no number");
    PressEnter(Edit());
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=no number"));

    Feed(L"tooltip=''");
    EXPECT_EQ(TooltipOf(Label()), L"");
}

TEST_F(TextControl, AStringLengthCutsTheValueAndBindsTyping)
{
    Feed(L"value='abcdefg' stringLength='5'");
    // Cutting abcdefg to five characters doesn't count as an edit, so Enter sends nothing.
    PressEnter(Edit());
    EXPECT_EQ(win::GetText(Edit()), L"abcde");
    EXPECT_THAT(page.TakeEvents(), IsEmpty());

    // A length of -1 leaves the fed value whole, yet typing is still held to the 5 set before:
    // 1234567 ends as 12345.
    Feed(L"value='abcdefg' stringLength='-1'");
    EXPECT_EQ(win::GetText(Edit()), L"abcdefg");
    TypeInto(Edit(), L"1234567");
    EXPECT_EQ(win::GetText(Edit()), L"12345");
}

TEST_F(TextControl, AnUnreadableAttributeEndsTheUpdateQuietly)
{
    // The value is applied, but the unreadable flag stops the update before modified counts, so
    // the state stays Normal.
    Feed(L"value='1' enabled='maybe' modified='1'");
    EXPECT_EQ(win::GetText(Edit()), L"1");
    EXPECT_EQ(view->GetState(), ViewState::Normal);

    TypeInto(Edit(), L"2");
    PressEnter(Edit());
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=2"));
}

TEST_F(TextControl, TheLayoutMayDeclareAValidator)
{
    Build(std::wstring(L"<FdtTextControl>") + Range + L"</FdtTextControl>");
    TypeInto(Edit(), L"126");
    EXPECT_EQ(view->GetState(), ViewState::Error);
}

TEST_F(TextControl, PackedAsciiTakesOnlyItsOwnCharactersAsCapitals)
{
    Build(L"<FdtPackedAsciiControl tag='t'/>");
    // Small a and z become capitals, while the space, the underscore and the 1 stay. The backtick,
    // the brace, the delete character and the two letters beyond ASCII are dropped, and the
    // backspace removes the x again.
    TypeInto(Edit(), L"az `{\x7f\u00e4\u0141_1x\b");
    PressEnter(Edit());
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=AZ _1"));
}

} // namespace
} // namespace gui
