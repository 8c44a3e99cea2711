#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AddressControl : public ViewFixture {
protected:
    AddressControl() { Build(L"<FdtIPAddressControl tag='t' value='127.0.0.1'/>"); }

    std::vector<HWND> Fields() const
    {
        // Sorting by the left edge makes index 0 the first part of the address, in whatever order
        // the child windows are enumerated.
        std::vector<HWND> fields = ChildrenOf(First(WC_IPADDRESSW), L"Edit");
        std::ranges::sort(fields, {}, [](HWND field) { return win::BoundsInParent(field).left; });
        return fields;
    }

    std::wstring Shown() const
    {
        std::wstring shown;
        for (const HWND field : Fields())
            shown += (shown.empty() ? L"" : L".") + win::GetText(field);
        return shown;
    }
};

TEST_F(AddressControl, ATextThatIsNoAddressIsShownAsZeros)
{
    EXPECT_EQ(Shown(), L"127.0.0.1");
    for (const wchar_t* attributes :
         {L"value='10.0.0.256'", L"value='1.2.3'", L"value='1.2.3.4.5'", L"value='1..3.4'", L"value='1.2.3.-4'", L""}) {
        // A valid address goes in before each bad one, so zeros can't be left over from the round
        // before.
        Feed(L"value='255.001.000.009'");
        EXPECT_EQ(Shown(), L"255.1.0.9");
        Feed(attributes);
        EXPECT_EQ(Shown(), L"0.0.0.0") << testing::PrintToString(attributes);
    }
}

TEST_F(AddressControl, AChangeIsReportedOnceWhenTheFocusLeavesAllFields)
{
    TypeInto(Fields().at(1), L"8");
    TypeInto(Fields().at(3), L"42");
    EXPECT_THAT(page.TakeEvents(), IsEmpty());
    LeaveControl();
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=127.8.0.42"));

    // Visiting a field without typing reports nothing.
    SetFocus(Fields().at(0));
    LeaveControl();
    EXPECT_THAT(page.TakeEvents(), IsEmpty());
}

TEST_F(AddressControl, WhatIsReportedIsWhatIsShown)
{
    SetFocus(Fields().at(3));
    win::SetText(Fields().at(3), L"300");
    LeaveControl();
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"t=" + Shown()));
    EXPECT_EQ(Shown(), L"127.0.0.255");
}

} // namespace
} // namespace gui
