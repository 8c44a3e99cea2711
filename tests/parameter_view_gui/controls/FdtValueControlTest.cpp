/*
 * Checks the rules that the value controls share, by running the same tests for each entry of a
 * table of layout elements. These cover which state wins when several flags are set, and when a
 * control accepts input. A second fixture attaches controls to windows that already exist in a
 * dialog, and checks that the controls neither destroy those windows nor enable what the dialog
 * had disabled.
 */
#include "parameter_view_gui/controls/FdtButtonControl.h"
#include "parameter_view_gui/controls/FdtIPAddressControl.h"
#include "parameter_view_gui/controls/FdtTextControl.h"
#include "platform/window/Properties.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;

struct Kind {
    std::wstring element;
    std::wstring inputClass;
    // The attribute that puts the control into the error state; the bit enumeration is the one
    // entry with a name of its own.
    std::wstring errorAttribute = L"semanticError";
};

const Kind Kinds[] = {{L"FdtTextControl", L"Edit"},
                      {L"FdtPackedAsciiControl", L"Edit"},
                      {L"FdtComboBoxControl", L"ComboBox"},
                      {L"FdtOptionControl", L"Button"},
                      {L"FdtBitEnumeratedControl", L"Button", L"inconsistentFlag"},
                      {L"FdtIPAddressControl", WC_IPADDRESSW}};

bool TakesInput(HWND window)
{
    // An edit can refuse input by being read-only while its window stays enabled, so both signs
    // have to be looked at.
    return IsWindowEnabled(window) && !win::HasStyle(window, ES_READONLY);
}

class EveryValueControl : public ViewFixture, public testing::WithParamInterface<Kind> {
protected:
    void BuildControl(const std::wstring& attributes = {}, const std::wstring& areaAttributes = {})
    {
        // Both kinds of children are put into each element, so that one layout text serves the
        // whole table.
        Build(L'<' + GetParam().element + L" tag='t' " + attributes +
                  L"><Choice/><Choice/><BitEnumerator/><BitEnumerator/></" + GetParam().element + L'>',
              areaAttributes);
    }

    bool IsEditable() const { return TakesInput(All(GetParam().inputClass).back()); }
};

TEST_P(EveryValueControl, ShowsTheMostUrgentStateAndExplainsIt)
{
    const std::wstring error = GetParam().errorAttribute;
    const bool canRefresh = GetParam().element != L"FdtOptionControl";
    // Each of the first three cases sets a less urgent flag too: not available beats refreshing,
    // which beats an error, which beats modified. The option control doesn't show refreshing, so
    // there the error wins. An empty error text is still an error, and in the last case the words
    // true and false set none of these states.
    const std::tuple<std::wstring, ViewState, std::wstring> cases[] = {
        {L"available='0' refreshing='1' " + error + L"='Bad'", ViewState::NotAvailable, L"text 28"},
        {L"refreshing='1' " + error + L"='Bad'", canRefresh ? ViewState::Refreshing : ViewState::Error,
         canRefresh ? L"text 29" : L"Bad"},
        {L"modified='1' " + error + L"='Bad'", ViewState::Error, L"Bad"},
        {error + L"=''", ViewState::Error, L""},
        {L"modified='1'", ViewState::Modified, L"text 30"},
        {L"available='false' modified='true' refreshing='true'", ViewState::Normal, L""}};

    BuildControl(L"", L"enableIconTooltip='1'");
    for (const auto& [attributes, state, tooltip] : cases) {
        SCOPED_TRACE(testing::PrintToString(attributes));
        Feed(attributes);
        EXPECT_EQ(view->GetState(), state);
        EXPECT_EQ(TooltipOf(StateIcon()), tooltip);
    }

    // Without enableIconTooltip in the area, the modified icon explains nothing.
    BuildControl();
    Feed(L"modified='1'");
    EXPECT_EQ(TooltipOf(StateIcon()), L"");
}

TEST_P(EveryValueControl, IsEditableOnlyWhenLayoutDataAndPermissionAllAgree)
{
    page.editAllowed = false;
    BuildControl();
    EXPECT_FALSE(IsEditable()) << "before any data";
    Feed(L"enabled='1'");
    EXPECT_FALSE(IsEditable());

    page.editAllowed = true;
    // A changed permission reaches the control through UpdateEnabled; no new data are fed for it.
    view->UpdateEnabled();
    EXPECT_TRUE(IsEditable());
    Feed(L"enabled='0'");
    view->UpdateEnabled();
    EXPECT_FALSE(IsEditable());

    // The data alone can't enable the control: its layout says true, which doesn't count as 1. In
    // the builds above the attribute is absent, which does allow input.
    BuildControl(L"enabled='true'");
    Feed(L"enabled='1'");
    EXPECT_FALSE(IsEditable()) << "in the layout, only 1 enables";
}

INSTANTIATE_TEST_SUITE_P(, EveryValueControl, testing::ValuesIn(Kinds), [](const auto& info) {
    return std::string(info.param.element.begin(), info.param.element.end());
});

class AttachedControls : public ViewFixture {
protected:
    AttachedControls() { Build(L""); }

    ControlSite Site() { return {dynamic_cast<IControlHost&>(*view), page}; }

    HWND DialogItem(const wchar_t* className, DWORD style = 0) const
    {
        return CreateWindowW(className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 150, 24, view->GetHwnd(), nullptr,
                             nullptr, nullptr);
    }
};

TEST_F(AttachedControls, WorkOnTheWindowsOfADialogAndLeaveThemThere)
{
    const HWND label = DialogItem(L"Static");
    const HWND edit = DialogItem(L"Edit");
    const HWND pushButton = DialogItem(L"Button");
    {
        // DestroyWindows must leave attached windows working, so typing and clicking are still
        // reported after it. The length of 2 cuts 123 to 12, and the report has no tag before the
        // equals sign because none was set.
        CFdtTextControl text(1, Site());
        text.SetStringLength(2);
        text.AttachWindows(label, nullptr, edit, nullptr);
        text.Create();
        text.SetLabel(L"Label");
        CFdtButtonControl button(2, Site());
        button.AttachWindow(pushButton);
        text.DestroyWindows();
        button.DestroyWindows();

        TypeInto(edit, L"123");
        Click(pushButton);
    }
    // The controls are gone after their block, but the edit is still there; what is typed now must
    // reach nobody.
    TypeInto(edit, L"4");
    PressEnter(edit);

    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"=12", L"action -1 []"));
    EXPECT_THAT(All(L"Edit"), ElementsAre(edit));
    EXPECT_EQ(win::GetText(label), L"Label");
}

TEST_F(AttachedControls, KeepAWindowDisabledThatTheDialogDisabled)
{
    const HWND edit = DialogItem(L"Edit", ES_READONLY);
    const HWND fields = DialogItem(WC_IPADDRESSW, WS_DISABLED);
    CFdtTextControl text(1, Site());
    text.AttachWindows(nullptr, nullptr, edit, nullptr);
    CFdtIPAddressControl address(2, Site());
    address.AttachWindows(nullptr, nullptr, fields);

    // UpdateEnabled must not open a window that the dialog created read-only or disabled.
    text.UpdateEnabled();
    address.UpdateEnabled();
    EXPECT_FALSE(TakesInput(edit));
    EXPECT_FALSE(TakesInput(fields));
}

} // namespace
} // namespace gui
