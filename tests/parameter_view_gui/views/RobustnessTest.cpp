/*
 * Builds the showcase layout's views, and views with absurd numbers in their attributes, in the
 * fixture's frame and checks that they end without a trace. Show takes an element through
 * building, sizing, activation, update and scrolling, and lets go of the view on return. The tests
 * then look for a child left in the frame and compare counts of windows and GDI objects.
 */
#include "parameter_view_gui/text/XmlFunctions.h"
#include "parameter_view_gui/views/ViewBuilder.h"
#include "platform/window/Gdi.h"
#include "platform/window/Geometry.h"
#include "testbench/resources/ResourceCounts.h"
#include "testbench/showcase/Showcase.h"
#include "tests/support/Watchdog.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using namespace std::chrono_literals;

// Empty, zero, negative, both limits of a signed 32-bit integer, a number above the largest
// unsigned 64-bit one, and no number at all.
const std::wstring AbsurdTexts[] = {L"", L"0", L"-1", L"2147483647", L"-2147483648", L"21000000000000000000", L"junk"};

// The names of a set are changed together: 7 texts, 4 sets and 3 layout managers make 84 views.
const std::vector<std::wstring> NumericAttributes[] = {
    {L"x", L"y", L"column"},
    {L"controlWidth", L"controlHeight", L"labelLines"},
    {L"stringLength", L"width", L"height", L"value", L"min", L"max", L"step"},
    {L"controlId", L"groupType", L"resourceId"}};

class Robustness : public ViewFixture {
protected:
    void Show(const xml::Node& element, const std::wstring& dataSet)
    {
        const auto shown = gui::BuildView(frame.Hwnd(), element, page);
        // The bounds are small, so that larger content has something to scroll when SB_BOTTOM
        // arrives.
        win::SetBounds(shown->GetHwnd(), {0, 0, 200, 150});
        shown->Activate();
        shown->UpdateData(dataSet);
        SendMessageW(shown->GetHwnd(), WM_VSCROLL, SB_BOTTOM, 0);
    }

    void ShowAll()
    {
        for (const xml::Node& element : layout.SelectAll(L"//ApplicationArea/*"))
            Show(element, testbench::showcase::CompleteDataSet());
    }

    const xml::Document layout = LoadXmlDocument(testbench::showcase::LayoutDescription());
};

TEST_F(Robustness, ViewsLeaveNoWindowAndNoGdiObjectBehind)
{
    // A first round before counting puts what is created once and then kept into the baseline.
    ShowAll();
    const size_t windows = testbench::CountTopLevelWindows();
    const size_t objects = testbench::CountGdiObjects();
    // Stays alive until the test ends, hence one object more than the baseline: 40 would become
    // 41.
    const win::Font planted = win::CopyFont(win::DefaultGuiFont());

    for (int round = 0; round < 3; ++round)
        ShowAll();

    EXPECT_FALSE(GetWindow(frame.Hwnd(), GW_CHILD));
    EXPECT_EQ(testbench::CountTopLevelWindows(), windows);
    EXPECT_EQ(testbench::CountGdiObjects(), objects + 1) << "the planted font shows that counting works";
}

// Each set of attributes in turn gets each text. A view may refuse to be built or updated, but must then be gone
// entirely.
TEST_F(Robustness, AbsurdNumbersCrashNothing)
{
    Watchdog::Allow(5min);
    std::wstring controls;
    for (const wchar_t* kind : {L"Text", L"ComboBox", L"Option", L"BitEnumerated", L"IPAddress", L"Button", L"Caption",
                                L"StaticText", L"Image"}) {
        controls += std::wstring(L"<Fdt") + kind +
                    L"Control tag='t' autoSize='1' resourceId='113' width='1' height='1' groupType='1'>"
                    L"<Location/><OverwriteSize/><OverwriteLabelLines/><Choice/><BitEnumerator/></Fdt" +
                    kind + L"Control>";
    }
    for (const std::wstring& text : AbsurdTexts) {
        for (const auto& names : NumericAttributes) {
            // Parsed afresh for every set, so that no attribute from the set before stays in it.
            const xml::Document document =
                LoadXmlDocument(L"<All><GenericView>" + controls +
                                L"</GenericView><ControlData tag='t' resourceId='113'><Validator "
                                L"type='numericRange'/></ControlData></All>");
            for (const xml::Node& element : document.SelectAll(L"/All//*")) {
                for (const std::wstring& name : names)
                    element.SetAttribute(name, text);
            }
            for (const wchar_t* manager : {L"SingleColumnLayout", L"DoubleColumnLayout", L"DummyLayout"}) {
                SetAttribute(document, L"//GenericView", L"layoutManager", manager);
                // The document is both the view's description and its data set. Whether Show
                // succeeds isn't checked, since a refusal is allowed.
                com::Guard([&] { Show(document.Select(L"//GenericView"), document.Xml()); });
                ASSERT_FALSE(GetWindow(frame.Hwnd(), GW_CHILD));
            }
        }
    }
}

TEST_F(Robustness, AViewOutlivesItsWindows)
{
    for (const xml::Node& element : layout.SelectAll(L"//ApplicationArea/*")) {
        // The fixture's view holds the object, so it is still there after DestroyWindow and has to
        // take further calls without a handle.
        view = gui::BuildView(frame.Hwnd(), element, page);
        view->Activate();
        DestroyWindow(view->GetHwnd());

        EXPECT_NO_THROW(view->UpdateData(testbench::showcase::CompleteDataSet()));
        view->UpdateEnabled();
        EXPECT_FALSE(view->GetHwnd());
    }
}

} // namespace
} // namespace gui
