/*
 * Works a page through simulated keys and clicks and compares what it shows with what the scripted
 * DTM recorded: pending holds the edits that were sent, stored those that were applied, and calls
 * the order of the requests. Tests of Editing run in both containers, those of Page in the
 * fixture's default one. A test that needs other contents, another user level or no lock sets that
 * on dtm before Open. Handlers put in onCall refer to loop variables, so they are cleared before
 * the test ends.
 */
#include "tests/parameter_view_gui/modules/PageFixture.h"

namespace testbench {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

using Editing = InEitherContainer;
// PrintToStringParamName goes through PrintTo for Container, so the two runs of a test end in Own
// and System.
INSTANTIATE_TEST_SUITE_P(Page, Editing, testing::Values(Container::Own, Container::System),
                         testing::PrintToStringParamName());

TEST_P(Editing, AnEditIsSentOnLeavingTheFieldAndStoredByApply)
{
    const PageWindow& window = Open();
    EXPECT_EQ(win::GetText(Field(L"Address")), L"5");
    user::Overwrite(Field(L"Address"), L"42");
    // Typing alone must reach nobody; the edit travels when the focus leaves the field.
    EXPECT_THAT(dtm->pending, IsEmpty());

    user::Press(VK_TAB);
    EXPECT_THAT(dtm->pending, ElementsAre(Pair(L"deviceAddress", L"42")));
    EXPECT_EQ(user::StateIconNumber(page, L"Address"), ModifiedIcon);

    user::Click(Button(L"Apply"));
    EXPECT_THAT(dtm->stored, ElementsAre(Pair(L"deviceAddress", L"42")));
    EXPECT_EQ(user::StateIconNumber(page, L"Address"), NormalIcon);
    EXPECT_TRUE(window.IsOpen());
}

TEST_P(Editing, OkStoresEvenTheFieldThatStillHasTheFocusAndCloses)
{
    dtm->contents = ProfinetHeadPage();
    const PageWindow& window = Open();
    // Going on to the second field sends the port, but the IP address still has the focus when OK
    // is clicked. OK therefore has to send it before it applies. The expected pairs stand in the
    // order of their keys, not of the typing.
    user::Overwrite(Field(L"Port"), L"502");
    user::Overwrite(Field(L"Device IP Address B"), L"127.0.20.9");
    user::Click(Button(L"OK"));

    EXPECT_THAT(dtm->stored, ElementsAre(Pair(L"IPAddressSecondary", L"127.0.20.9"), Pair(L"PortNumber", L"502")));
    EXPECT_FALSE(window.IsOpen());
    // page still holds the handle from Open, so this asks whether that very window was destroyed.
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(dtm->lockCount, 0);
}

TEST_P(Editing, CancelDropsTheEditsAndCloses)
{
    dtm->contents = ProfibusMasterPage();
    const PageWindow& window = Open();
    user::Overwrite(Field(L"Controller IP Address"), L"127.0.0.77");
    // Cleared after the typing, so that the list starts with what the click on Cancel causes.
    dtm->calls.clear();
    user::Click(Button(L"Cancel"));

    // The click takes the focus from the field, so the edit is still sent before CancelChanges
    // drops it. The data set is read again after either SetItem, and the page asks to be closed
    // before it unregisters.
    EXPECT_THAT(dtm->calls,
                ElementsAre(L"SetItem IPAddress 127.0.0.77", L"GetItem CompleteDataSet", L"SetItem CancelChanges",
                            L"GetItem CompleteDataSet", L"CloseRequest page-1", L"UnregisterActiveXControl page-1"));
    EXPECT_FALSE(window.IsOpen());
}

TEST_P(Editing, OkLeavesThePageOpenWithItsEditsWhenTheDtmDoesNotApplyThem)
{
    const PageWindow& window = Open();
    user::Overwrite(Field(L"Address"), L"42");
    // S_FALSE is a success code, so a page that merely tested for failure would close here and
    // lose the edit.
    for (const HRESULT answer : {S_FALSE, E_FAIL}) {
        dtm->onCall = [&](const std::wstring& call) { return call == L"SetItem ApplyChanges" ? answer : S_OK; };
        user::Click(Button(L"OK"));
        ASSERT_TRUE(window.IsOpen());
        EXPECT_EQ(win::GetText(Field(L"Address")), L"42");
    }

    // The DTM accepts again, and a second OK must store 42 without its being typed anew.
    dtm->onCall = nullptr;
    user::Click(Button(L"OK"));
    EXPECT_THAT(dtm->stored, ElementsAre(Pair(L"deviceAddress", L"42")));
    EXPECT_FALSE(window.IsOpen());
}

TEST_P(Editing, EnterSendsTheFieldAndNeitherItNorEscapePressesAButton)
{
    Open();
    user::Overwrite(Field(L"Address"), L"7");
    dtm->calls.clear();
    user::Press(VK_RETURN);
    user::Press(VK_ESCAPE);
    // Leaving the field must not send 7 a second time, because Enter has already done so. Escape
    // is tried once in the field and once on a button; a pressed Cancel or OK would add calls to
    // the list.
    SetFocus(Button(L"OK"));
    user::Press(VK_ESCAPE);
    EXPECT_THAT(dtm->calls, ElementsAre(L"SetItem deviceAddress 7", L"GetItem CompleteDataSet"));
}

TEST_P(Editing, TabGoesRoundTheTreeTheViewAndTheButtons)
{
    dtm->contents = ShowcasePage();
    Open();
    const std::vector<HWND> round = {Tree(),
                                     Field(L"Tag"),
                                     Field(L"Description"),
                                     Field(L"Serial number"),
                                     Field(L"IP address"),
                                     Field(L"Link speed"),
                                     Button(L"Apply now"),
                                     Button(L"Hide the tree"),
                                     Button(L"Cancel"),
                                     Button(L"OK"),
                                     Button(L"Apply")};
    // The key follows the check, also at the last stop. With 11 stops, stop 11 is the tree again,
    // and the Tab after it moves on to Tag. The way back therefore starts at stop 12, which is 12
    // % 11 = 1, and passes the tree at stop 11 before it reaches Apply at stop 10.
    for (size_t stop = 0; stop <= round.size(); ++stop, user::Press(VK_TAB))
        ASSERT_TRUE(win::ContainsFocus(round[stop % round.size()])) << "forwards, stop " << stop;
    for (size_t stop = round.size() + 1; stop > 0; --stop, user::Press(VK_TAB, VK_SHIFT))
        ASSERT_TRUE(win::ContainsFocus(round[stop % round.size()])) << "backwards, stop " << stop;
}

TEST_P(Editing, ThePageCanBeWorkedWithTheKeyboardAloneWhileItsTreeIsHidden)
{
    const PageWindow& window = Open();
    user::Press(VK_TAB);
    ASSERT_EQ(GetFocus(), Field(L"Tag"));
    // Backwards from the first field comes the last button, since a hidden tree must not be a
    // stop.
    user::Press(VK_TAB, VK_SHIFT);
    ASSERT_EQ(GetFocus(), Button(L"Apply"));
    user::Press(VK_TAB);
    user::Press(VK_TAB);
    // Nothing is selected or deleted by the test. That 99 is stored, and not a mixture with the
    // old 5, shows that tabbing into the field selects its text.
    user::Type(L"99");
    for (int stop = 0; stop < 4; ++stop)
        user::Press(VK_TAB);
    // The fourth Tab has to end on OK: Apply would leave the page open, and Cancel would store
    // nothing.
    user::Press(VK_SPACE);

    EXPECT_THAT(dtm->stored, ElementsAre(Pair(L"deviceAddress", L"99")));
    EXPECT_FALSE(window.IsOpen());
}

using Page = PageFixture;

TEST_F(Page, IsReadOnlyForAnObserverAndWithoutTheLock)
{
    // Either refusal has one cause: the observer gets the lock but lacks the level, and the
    // planning engineer is denied the lock.
    const struct {
        const wchar_t* level;
        bool lock, editable;
    } cases[] = {{L"operator", true, true}, {L"observer", true, false}, {L"planningEngineer", false, false}};
    dtm->contents = ProfibusMasterPage();
    for (const auto& [level, lock, editable] : cases) {
        SCOPED_TRACE(level);
        dtm->status = L"<DTMInfo userLevel='" + std::wstring(level) + L"'/>";
        dtm->grantsLock = lock;
        PageWindow& window = Open();
        EXPECT_EQ(user::CanEdit(Field(L"Port")), editable);
        EXPECT_EQ(user::CanEdit(Field(L"Controller IP Address")), editable);
        window.Close();
        // Holds for the third case too, where closing must not give back a lock that was never
        // granted.
        EXPECT_EQ(dtm->lockCount, 0);
    }
}

TEST_F(Page, FollowsTheUserLevelAndANewDataSet)
{
    Open();
    // An empty level counts like an observer: without a known level the page is read-only.
    for (const wchar_t* status : {L"<DTMInfo userLevel='observer'/>", L"<DTMInfo userLevel=''/>"}) {
        dtm->Notify(StatusNotification, status);
        EXPECT_FALSE(user::CanEdit(Field(L"Address")));
    }
    dtm->Notify(StatusNotification, L"<DTMInfo userLevel='maintenance'/>");
    EXPECT_TRUE(user::CanEdit(Field(L"Address")));

    // Changes the value behind the page's back. The explorer notification must neither fetch it
    // nor pass on its level or state, so the field stays at 5 until the data set notification
    // makes the page read 8.
    dtm->stored[L"deviceAddress"] = L"8";
    dtm->Notify(ExplorerNotification, L"<DTMInfo userLevel='observer' state='Online'/>");
    EXPECT_EQ(win::GetText(Field(L"Address")), L"5");
    EXPECT_EQ(user::StatusText(page, 0), L"Disconnected");
    dtm->Notify(DataSetNotification, L"");
    EXPECT_EQ(win::GetText(Field(L"Address")), L"8");
    EXPECT_TRUE(user::CanEdit(Field(L"Address")));
}

TEST_F(Page, KeepsWhatWasTypedWhenTheDtmRefusesItOrHasNoDataSet)
{
    Open();
    // The first pass refuses the value itself; the second accepts it but fails the reading back
    // that follows. Both must leave 300 in the field, marked as an error.
    for (const wchar_t* refused : {L"SetItem deviceAddress 300", L"GetItem CompleteDataSet"}) {
        dtm->onCall = [&](const std::wstring& call) { return call == refused ? E_FAIL : S_OK; };
        user::Overwrite(Field(L"Address"), L"300");
        user::Press(VK_TAB);
        EXPECT_EQ(win::GetText(Field(L"Address")), L"300");
        EXPECT_EQ(user::StateIconNumber(page, L"Address"), ErrorIcon);
    }
    // The handler refers to a variable of the loop, which is gone, while the page is still open
    // and may call the DTM.
    dtm->onCall = nullptr;
}

TEST_F(Page, DoesNotSendSelections)
{
    dtm->contents = ShowcasePage();
    Open();
    SetFocus(Field(L"Link speed"));
    // Up chooses another entry in the list. Unlike typed text, that choice is not sent when the
    // focus leaves.
    user::Press(VK_UP);
    user::Press(VK_TAB);
    EXPECT_EQ(win::GetText(Field(L"Link speed")), L"10");
    EXPECT_THAT(dtm->pending, IsEmpty());
}

TEST_F(Page, ShowsTheViewOfTheSelectedEntryWithItsData)
{
    dtm->contents = ShowcasePage();
    Open();
    // Right opens the selected entry and Down moves to its first child, whose view replaces the
    // one shown before.
    user::Press(VK_RIGHT);
    user::Press(VK_DOWN);
    EXPECT_EQ(win::GetText(Field(L"Offset")), L"-25");
    // The lookup throws for a label that it does not find, which proves that the former view is
    // gone.
    EXPECT_THROW(Field(L"Description"), std::runtime_error);
    user::Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Field(L"Offset"));

    SetFocus(Tree());
    user::Press(VK_DOWN);
    user::Press(VK_TAB);
    // The tab control is a stop of its own, ahead of the fields on its sheet.
    EXPECT_EQ(GetFocus(), user::Find(page, WC_TABCONTROLW));
    user::Press(VK_TAB);
    user::Press(VK_TAB);
    EXPECT_TRUE(win::ContainsFocus(Field(L"Output variable")));
    user::Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Button(L"Cancel"));
}

TEST_F(Page, ItsToolbarButtonHidesAndShowsTheTree)
{
    Open();
    EXPECT_EQ(TooltipAt(user::Find(page, TOOLBARCLASSNAMEW), {10, 10}), L"Show/Hide navigation tree.");
    // The button starts checked even though this layout hides the tree.
    for (const size_t trees : {0, 1, 0}) {
        // The first click leaves the hidden tree hidden, the second shows it and the third hides
        // it again. Without a tree the view must start at the left edge, otherwise further right.
        ClickTreeButton();
        EXPECT_EQ(user::FindAll(page, WC_TREEVIEWW).size(), trees);
        EXPECT_EQ(win::BoundsInParent(GetParent(Field(L"Address"))).left == 0, trees == 0);
    }
}

TEST_F(Page, ItsSplitterBarFollowsADragAndKeepsItsShare)
{
    dtm->contents = ShowcasePage();
    PageWindow& window = Open();
    const auto treeWidth = [&] { return win::Width(win::BoundsInParent(Tree())); };
    // The drag starts 2 pixels right of the tree, on the bar, and ends at 302. The bar keeps its
    // distance from the pointer, so the tree becomes 300 wide.
    user::Drag(GetParent(Tree()), {treeWidth() + 2, 50}, {302, 60});
    EXPECT_EQ(treeWidth(), 300);
    window.Resize({PageWindow::DefaultSize.cx / 2, PageWindow::DefaultSize.cy});
    // Half the window leaves half the tree, 300 / 2 = 150, give or take the rounding.
    EXPECT_NEAR(treeWidth(), 150, 2);
}

} // namespace
} // namespace testbench
