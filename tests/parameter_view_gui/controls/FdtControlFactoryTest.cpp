/*
 * Checks which control the factory makes of an XML element, which attributes each kind reads, and
 * what a text that doesn't convert leads to. The fixture builds an empty view as the host, so a
 * child window found there comes from the control under test. Create returns the control, or null
 * where the factory makes none, and lets exceptions through. Many tests end by looking for child
 * windows, since neither a refused element nor a destroyed control may leave one.
 */
#include "parameter_view_gui/controls/FdtControlFactory.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "platform/window/Gdi.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "tests/support/views/ViewFixture.h"

#include <set>

namespace gui {
namespace {

class ControlFactory : public ViewFixture {
protected:
    ControlFactory() { Build(L""); }

    std::unique_ptr<IFdtControl> Create(const std::wstring& element)
    {
        // The factory and the loaded document object live only for this statement, while the
        // control goes on without them. The cast throws if the view isn't a control host.
        return CFdtControlFactory(dynamic_cast<IControlHost&>(*view), page)
            .CreateControl(LoadXmlDocument(element).Root());
    }

    std::unique_ptr<IFdtControl> Create(const std::wstring& name, const std::wstring& children)
    {
        return Create(L'<' + name + L" resourceId='113'>" + children + L"</" + name + L'>');
    }
};

TEST_F(ControlFactory, EachElementMakesItsControlAndTakesOnlyTheSizesItAllows)
{
    // A text control is 246 wide without its input: 246 + 150 = 396 by default, and 246 + 200 =
    // 446 with a controlWidth of 200. A 0 takes the input's width away there, but a combo box
    // given 0 keeps its 150. A caption and a static text also keep their default for a 0. The
    // button ignores its width, and 'junk' does nothing where the kind doesn't read the attribute.
    const std::tuple<std::wstring, std::wstring, LONG, LONG> cases[] = {
        {L"FdtTextControl", L"", 396, 32},
        {L"FdtTextControl", L"controlWidth='0' controlHeight='50'", 246, 50},
        {L"FdtPackedAsciiControl", L"controlWidth='200'", 446, 32},
        {L"FdtComboBoxControl", L"controlWidth='0' controlHeight='junk'", 396, 32},
        {L"FdtComboBoxControl", L"controlWidth='100'", 346, 32},
        {L"FdtIPAddressControl", L"controlWidth='junk'", 336, 32},
        {L"FdtOptionControl", L"", 176, 32},
        {L"FdtBitEnumeratedControl", L"", 176, 32},
        {L"FdtButtonControl", L"controlWidth='10'", 150, 28},
        {L"FdtCaptionControl", L"controlWidth='0' controlHeight='30'", 400, 30},
        {L"FdtStaticTextControl", L"controlWidth='100' controlHeight='0'", 100, 20},
        {L"FdtImageControl", L"", 3, 2}};
    for (const auto& [name, overwrite, width, height] : cases) {
        SCOPED_TRACE(testing::PrintToString(name + L' ' + overwrite));
        const auto control = Create(name, L"<OverwriteSize " + overwrite + L"/><Location y='40'/>");
        EXPECT_EQ(control->GetTypeName(), name);
        EXPECT_EQ(control->GetSize().cx, width);
        EXPECT_EQ(control->GetSize().cy, height);
        EXPECT_EQ(control->GetPosition().y, 40);
        control->DestroyWindows();
        EXPECT_FALSE(GetWindow(view->GetHwnd(), GW_CHILD));
    }
    // The name differs only in the case of one letter, which is enough to get no control.
    EXPECT_FALSE(Create(L"<fdtTextControl/>"));
}

// Each row names the kinds that read the attributes, and so refuse a text that doesn't convert. The other kinds
// never look at them.
TEST_F(ControlFactory, EachKindReadsOnlyItsOwnAttributes)
{
    const std::wstring kinds[] = {L"Text",      L"PackedAscii", L"ComboBox", L"Option",     L"BitEnumerated",
                                  L"IPAddress", L"Button",      L"Caption",  L"StaticText", L"Image"};
    // Each row is tried with each of the ten kinds. The last row names no reader, so its texts
    // must all be tolerated; controlId='x', for one, gives way to an automatic id.
    const struct {
        const wchar_t* attributes;
        const wchar_t* children;
        std::set<std::wstring> readers;
    } cases[] = {
        {L"", L"<OverwriteSize controlWidth='x'/>", {L"Text", L"PackedAscii", L"ComboBox", L"Caption", L"StaticText"}},
        {L"", L"<OverwriteSize controlHeight=''/>", {L"Text", L"PackedAscii", L"Caption", L"StaticText"}},
        {L"",
         L"<OverwriteLabelLines labelLines='two'/>",
         {L"Text", L"PackedAscii", L"ComboBox", L"Option", L"BitEnumerated", L"StaticText"}},
        {L"stringLength='1.5'", L"", {L"Text", L"PackedAscii"}},
        {L"enabled='maybe'", L"", {L"IPAddress", L"Button"}},
        {L"visible='maybe'", L"", {L"IPAddress"}},
        {L"groupType='x'", L"", std::set(std::begin(kinds), std::end(kinds))},
        {L"unit='x' autoSize='x' actionId='x' width='x' height='x' controlId='x'", L"<Location column='x' x='x'/>", {}},
    };
    for (const auto& [attributes, children, readers] : cases) {
        for (const std::wstring& kind : kinds) {
            const std::wstring name = L"Fdt" + kind + L"Control";
            SCOPED_TRACE(testing::PrintToString(name + L' ' + attributes + children));
            const std::wstring element =
                L'<' + name + L" resourceId='113' " + attributes + L">" + children + L"</" + name + L'>';
            if (readers.contains(kind)) {
                EXPECT_THROW(Create(element), std::exception);
            } else {
                std::unique_ptr<IFdtControl> control;
                EXPECT_NO_THROW(control = Create(element));
                ASSERT_TRUE(control);
                control->DestroyWindows();
            }
            // Holds for both branches: a refused element leaves no window behind, and a finished
            // control has been destroyed.
            EXPECT_FALSE(GetWindow(view->GetHwnd(), GW_CHILD));
        }
    }
}

TEST_F(ControlFactory, OnlyTheKindsWithAUnitShowIt)
{
    // An & can be taken for a shortcut mark and %s for a format, so this unit shows that the text
    // arrives unchanged.
    const std::wstring unit = L"m/s & %s";
    const std::pair<std::wstring, bool> kinds[] = {{L"Text", true},           {L"PackedAscii", true},
                                                   {L"ComboBox", true},       {L"Option", false},
                                                   {L"BitEnumerated", false}, {L"IPAddress", false}};
    for (const auto& [kind, showsUnit] : kinds) {
        SCOPED_TRACE(testing::PrintToString(kind));
        const auto control =
            Create(L"<Fdt" + kind + L"Control unit='m/s &amp; %s'><Choice/><BitEnumerator/></Fdt" + kind + L"Control>");
        const std::vector<HWND> windows = All(L"Static");
        EXPECT_EQ(std::ranges::count(windows, unit, win::GetText), showsUnit ? 1 : 0);
        control->DestroyWindows();
    }
}

// The bitmap decides first whether there is a control at all.
TEST_F(ControlFactory, AnImageWithoutItsBitmapReadsNothingElse)
{
    // With a bitmap, groupType='x' throws for this kind, too, as the test of the attributes shows.
    // Here the result is null without an exception, so the lookup of resource 999 must come before
    // the attributes are read.
    EXPECT_FALSE(Create(L"<FdtImageControl resourceId='999' groupType='x' label='Picture'><Location column='x' "
                        L"x='40'/></FdtImageControl>"));
    EXPECT_FALSE(GetWindow(view->GetHwnd(), GW_CHILD));
}

TEST_F(ControlFactory, LabelLinesAndAutoSizeFollowTheFont)
{
    const HWND window = view->GetHwnd();
    EXPECT_EQ(Create(L"FdtTextControl", L"<OverwriteLabelLines labelLines='3'/>")->GetSize().cy,
              3 * win::TextExtent(window, L"(").cy);

    const LONG letter = win::TextExtent(window, L"W", win::DefaultGuiFont()).cx;
    // Room for 40 letters is 40 times the width of a W, plus 6. Two letters need less than the
    // usual 150 and don't narrow the input, so autoSize only widens it. Without autoSize the
    // length has no effect on the width.
    for (const auto& [attributes, width] : {std::pair(L"stringLength='40' autoSize='1'", 40 * letter + 6),
                                            {L"stringLength='2' autoSize='1'", 150},
                                            {L"stringLength='40'", 150}}) {
        const auto control = Create(std::wstring(L"<FdtTextControl ") + attributes + L"/>");
        EXPECT_EQ(win::Width(win::BoundsInParent(First(L"Edit"))), width);
    }
}

TEST_F(ControlFactory, AControlWithoutAnIdGetsTheNextAutomaticOne)
{
    const int first = Create(L"<FdtTextControl/>")->GetControlId();
    EXPECT_GE(first, 20000);
    EXPECT_EQ(Create(L"<FdtTextControl controlId='12x'/>")->GetControlId(), 12);
    // The calls before this one matter: '12x' was read as 12 and used up no automatic id, so this
    // button, whose 'x' holds no number, gets the one right after the first.
    EXPECT_EQ(Create(L"<FdtButtonControl controlId='x'/>")->GetControlId(), first + 1);
}

TEST_F(ControlFactory, AnUnreadableNumberFailsAndLeavesNoWindow)
{
    // These attributes are read more strictly than controlId: 1.5 is refused rather than cut to 1,
    // and 99999999999 doesn't fit into 32 bits.
    for (const wchar_t* element : {L"<FdtTextControl groupType=''/>", L"<FdtTextControl stringLength='99999999999'/>",
                                   L"<FdtCaptionControl><OverwriteSize controlWidth='wide'/></FdtCaptionControl>",
                                   L"<FdtOptionControl><OverwriteLabelLines labelLines='1.5'/></FdtOptionControl>",
                                   L"<FdtStaticTextControl><OverwriteLabelLines labelLines=''/></FdtStaticTextControl>",
                                   L"<FdtIPAddressControl visible='maybe'/>"}) {
        EXPECT_THROW(Create(element), std::exception) << testing::PrintToString(element);
        EXPECT_FALSE(GetWindow(view->GetHwnd(), GW_CHILD));
    }
    // A column can be given as a word: 'right' is column 1.
    EXPECT_EQ(Create(L"FdtTextControl", L"<Location column='right'/>")->GetColumn(), 1);
}

} // namespace
} // namespace gui
