/*
 * Builds views from XML descriptions, feeds them data sets and reads the result from the real
 * windows and from the events recorded by the fixture's page. The first tests cover a single view:
 * matching data to controls, state, help and tooltips. Scrolling then checks the bars and scroll
 * positions of a view, and TabbedView how a container passes data, focus and permissions to its
 * pages.
 */
#include "parameter_view_gui/text/Environment.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "platform/window/Gdi.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using GenericView = ViewFixture;

TEST_F(GenericView, EachControlGetsTheFirstControlDataWithItsTag)
{
    // The comment, the loose text and the unknown element make no control, so three edits remain.
    // Pasted unquoted into a query, the last tag would match each ControlData; as a plain tag it
    // matches none and its edit stays empty.
    Build(L"<FdtTextControl tag='a'/><!-- note --> text <Unknown/><FdtTextControl tag=\"it's\"/><FdtTextControl "
          L"tag=\"x' or '1'='1\"/>");
    // The first match counts at whatever depth, so the nested value 1 wins over the 2 that follows
    // it.
    view->UpdateData(L"<D><G><ControlData tag='a' value='1'/></G><ControlData tag='a' value='2'/><ControlData "
                     L"tag=\"it's\" value='3'/></D>");
    // Not well-formed, as D is never closed, so the values from before must stay.
    view->UpdateData(L"<D><ControlData tag='a' value='broken'/>");

    std::vector<std::wstring> texts;
    std::ranges::transform(All(L"Edit"), std::back_inserter(texts), win::GetText);
    EXPECT_THAT(texts, ElementsAre(L"1", L"3", L""));
}

TEST_F(GenericView, ListsItsControlsByIdAndDropsASecondWithTheSameId)
{
    // Declared as 3, 1, 3 but listed as 1, 3: the list is sorted by id. The button repeats an id
    // that is taken, so it gets no window either.
    Build(L"<FdtTextControl controlId='3' tag='&lt;3'/><FdtTextControl controlId='1' tag='one'/><FdtButtonControl "
          L"controlId='3'/>");
    const xml::Document list = LoadXmlDocument(view->GetControlList());

    std::vector<std::wstring> values;
    // A union comes in document order, so the list's own id precedes the tags.
    for (const xml::Node& attribute : list.SelectAll(L"/ListOfControls/@id | /ListOfControls/Control/@tag"))
        values.push_back(attribute.Value());
    EXPECT_THAT(values, ElementsAre(L"7", L"one", L"<3"));
    EXPECT_THAT(All(L"Button"), IsEmpty());
}

TEST_F(GenericView, ReportsItsStateOnlyWhenItChanges)
{
    Build(L"<FdtTextControl tag='t'/><FdtTextControl tag='u'/>");
    view->UpdateData(L"<ControlData tag='u' available='0'/>");
    // NotAvailable outranks a modification, so the state stays the same and no second report
    // follows.
    Feed(L"modified='1'");
    EXPECT_EQ(view->GetState(), ViewState::NotAvailable);
    EXPECT_THAT(page.stateChanges, ElementsAre(7));
}

TEST_F(GenericView, ADataSetThatOvertakesAnotherHasTheLastWord)
{
    Build(L"<FdtTextControl tag='t'/><FdtTextControl tag='u'/>");
    // The second data set arrives from inside the first, while the first is still filling the
    // controls. When the outer call resumes, it must not write its "old" over "new" or leave a
    // state of its own behind.
    page.duringNextText = [&] {
        view->UpdateData(L"<Data><ControlData tag='t' value='1'/><ControlData tag='u' value='new'/></Data>");
    };
    view->UpdateData(L"<Data><ControlData tag='t' value='100' editFormat='%b'><Validator type='numericRange' max='11'/>"
                     L"</ControlData><ControlData tag='u' value='old'/></Data>");

    EXPECT_EQ(view->GetState(), ViewState::Normal);
    EXPECT_EQ(win::GetText(All(L"Edit").at(1)), L"new");
}

TEST_F(GenericView, HasTheHelpContextOnlyOfAWholeNumber)
{
    // 0 is what Windows returns for a window without a help context, so text that is no whole
    // number counts as none.
    for (const auto& [text, id] : {std::pair{L"100", 100u}, {L"100x", 0u}, {L"-1", 0u}, {L"", 0u}}) {
        BuildView(L"<GenericView helpContextId='" + std::wstring(text) + L"'/>");
        EXPECT_EQ(GetWindowContextHelpId(view->GetHwnd()), id) << testing::PrintToString(text);
    }
}

TEST_F(GenericView, PassesARequestForHelpOn)
{
    // The view id is read leniently, so "12x" is reported as 12, while the help context has to be
    // a whole number.
    BuildView(L"<GenericView viewId='12x' helpContextId='100'/>");
    HELPINFO request{.cbSize = sizeof request, .dwContextId = 100};
    SendMessageW(view->GetHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"help 12 100"));
}

TEST_F(GenericView, HasBalloonTooltipsOnlyFromABrowserWhoseMajorVersionIsAtLeast5)
{
    const wchar_t* const browser = L"SOFTWARE\\Microsoft\\Internet Explorer";
    // The test changes a machine-wide value and so needs the right to write there. This copy is
    // what the last line puts back.
    const std::wstring installed = ReadRegistryText(HKEY_LOCAL_MACHINE, browser, L"Version");
    const auto balloonsFor = [&](const std::optional<std::wstring>& version) {
        if (version)
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, browser, L"Version", REG_SZ, version->c_str(),
                            (version->size() + 1) * sizeof(wchar_t));
        else
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, browser, L"Version");
        // Built after the value is written, so that the new view meets the version under test.
        BuildView(L"<GenericView/>");
        // The view's is the only tooltip window of this thread.
        const std::vector<HWND> tooltips = TooltipsOfThisThread();
        return tooltips.size() == 1 && win::HasStyle(tooltips[0], TTS_BALLOON);
    };

    // The whole part before the first dot must be a number: "9b" gives no balloons although it
    // starts with a 9. "5" shows that the dot may be missing.
    for (const auto& [version, balloons] : {std::pair{std::optional<std::wstring>(L"8.0.7601.17514"), true},
                                            {L"5", true},
                                            {L"4.72.3110.0", false},
                                            {L"9b.1", false},
                                            {L"", false},
                                            {std::nullopt, false}}) {
        EXPECT_EQ(balloonsFor(version), balloons) << testing::PrintToString(version.value_or(L"absent"));
    }
    // An empty text means that there was no version to begin with, so the value is deleted again
    // and not left empty.
    balloonsFor(installed.empty() ? std::nullopt : std::optional(installed));
}

TEST_F(GenericView, LabelsAreAsWideAsTheWidestOnlyWhereThatIsAsked)
{
    // Carries the closing tag, so that each use just puts its own opening tag in front. The
    // attribute is spelled autoSizeLables in the layouts.
    const std::wstring controls = L"<FdtTextControl label='A'/><FdtTextControl label='Longer'/></GenericView>";
    BuildView(L"<GenericView autoSizeLables='true'>" + controls);
    EXPECT_EQ(win::BoundsInParent(Label()).right, win::TextExtent(view->GetHwnd(), L"Longer").cx);

    EXPECT_ANY_THROW(BuildView(L"<GenericView autoSizeLables='yes'>" + controls));
    BuildView(L"<GenericView>" + controls);
    // The fixed width of labels that are not sized by their text.
    EXPECT_EQ(win::BoundsInParent(Label()).right, 160);
}

// Holds one control of 392 by 292 placed at 8,8, so its content ends at 400 by 300. That is the
// smallest view that needs no bars.
class Scrolling : public ViewFixture {
protected:
    Scrolling()
    {
        Build(L"<FdtStaticTextControl><OverwriteSize controlWidth='392' controlHeight='292'/></FdtStaticTextControl>");
    }

    std::string BarsAt(int width, int height) const
    {
        win::SetBounds(view->GetHwnd(), {0, 0, width, height});
        return std::string(win::HasStyle(view->GetHwnd(), WS_HSCROLL) ? "H" : "") +
               (win::HasStyle(view->GetHwnd(), WS_VSCROLL) ? "V" : "");
    }

    // Returns where the content lies after the message. A top of 8 means that nothing is scrolled,
    // a smaller one that the view has moved down.
    RECT ContentAfter(UINT message, WPARAM wParam) const
    {
        SendMessageW(view->GetHwnd(), message, wParam, 0);
        return win::BoundsInParent(Label());
    }
};

TEST_F(Scrolling, BarsAppearOnlyWhileTheContentDoesNotFit)
{
    EXPECT_EQ(BarsAt(500, 299), "V");
    EXPECT_EQ(BarsAt(399, 400), "H");
    // One pixel of height is missing, so the vertical bar appears. It takes width from a view that
    // had none to spare, and the horizontal bar has to follow. At a width of 500 there is room for
    // it.
    EXPECT_EQ(BarsAt(400, 299), "HV");
    EXPECT_EQ(BarsAt(400, 300), "");
}

TEST_F(Scrolling, StopsAtTheEndsAndUndoesItselfWhenTheViewGrows)
{
    BarsAt(200, 150);
    // Taken once the bars are there, since they reduce the client area.
    const RECT client = win::ClientRect(view->GetHwnd());
    EXPECT_EQ(ContentAfter(WM_VSCROLL, SB_LINEUP).top, 8);
    // A negative wheel delta turns towards the user and scrolls down.
    EXPECT_LT(ContentAfter(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA)).top, 8);
    EXPECT_EQ(ContentAfter(WM_VSCROLL, SB_BOTTOM).bottom, client.bottom);
    EXPECT_EQ(ContentAfter(WM_VSCROLL, SB_PAGEDOWN).bottom, client.bottom);
    EXPECT_EQ(ContentAfter(WM_HSCROLL, SB_RIGHT).right, client.right);

    // Now everything fits, so the scroll position must return to the start or the content would
    // stay cut off with no bar to move it.
    BarsAt(400, 300);
    EXPECT_EQ(PlaceOf(Label()), L"8,8 392x292");
}

// A container with two views. The empty container between them makes no page, so `pages` holds two
// windows.
class TabbedView : public ViewFixture {
protected:
    TabbedView()
    {
        BuildView(
            L"<TabbedContainer viewId='1'><GenericView viewId='2' label='One'><FdtTextControl tag='t'/></GenericView>"
            L"<TabbedContainer/><GenericView viewId='3'><FdtTextControl tag='t'/></GenericView></TabbedContainer>");
        pages = All(L"#32770");
    }

    HWND Tabs() const { return First(WC_TABCONTROLW); }
    HWND EditOf(size_t index) const { return ChildrenOf(pages.at(index), L"Edit").at(0); }
    // Unlike TCM_SETCURSEL, this message notifies the parent of the change, as a click by the user
    // does.
    void ChooseTab(int index) const { SendMessageW(Tabs(), TCM_SETCURFOCUS, index, 0); }

    std::vector<HWND> pages;
};

TEST_F(TabbedView, ShowsOnePageBelowTheTabs)
{
    ASSERT_EQ(pages.size(), 2u);
    RECT tab{};
    SendMessageW(Tabs(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    const int top = win::Height(tab) + 5;
    for (const int index : {0, 1}) {
        ChooseTab(index);
        EXPECT_TRUE(IsShown(pages[index]) && IsWindowEnabled(pages[index]));
        EXPECT_FALSE(IsShown(pages[1 - index]) || IsWindowEnabled(pages[1 - index]));
        // The page runs from 3 to 797 across, and from 5 pixels below the tab to 597.
        EXPECT_EQ(PlaceOf(pages[index]), L"3," + std::to_wstring(top) + L" 794x" + std::to_wstring(597 - top));
    }
}

TEST_F(TabbedView, OnlyTheShownPageGetsDataSoEachAsksForThemWhenItAppears)
{
    view->Activate();
    Feed(L"value='1' modified='1'");
    ChooseTab(1);

    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"activated 2", L"activated 3"));
    EXPECT_EQ(win::GetText(EditOf(0)), L"1");
    EXPECT_EQ(win::GetText(EditOf(1)), L"");
    // The page now shown has no data, so Modified comes from the hidden one: the container's state
    // covers both.
    EXPECT_EQ(view->GetState(), ViewState::Modified);
}

TEST_F(TabbedView, AChangeOfTabCommitsTheEditAndTakesTheFocusAlong)
{
    TypeInto(EditOf(0), L"typed");
    ChooseTab(1);
    // The order matters: the typed text is sent before the other page is activated.
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=typed", L"activated 3"));
    EXPECT_EQ(GetFocus(), EditOf(1));
}

TEST_F(TabbedView, LosingThePermissionReachesHiddenPagesToo)
{
    page.editAllowed = false;
    view->UpdateEnabled();
    // The second page has not been shown yet, so the change must reach it while it is hidden.
    EXPECT_TRUE(win::HasStyle(EditOf(1), ES_READONLY));
}

// Without pages there is no current one, and activation, data and deactivation must cope with
// that.
TEST_F(TabbedView, MayHaveNoPages)
{
    BuildView(L"<TabbedContainer/>");
    view->Activate();
    Feed(L"value='1'");
    view->Deactivate();
    EXPECT_EQ(view->GetControlList(), L"");
}

} // namespace
} // namespace gui
