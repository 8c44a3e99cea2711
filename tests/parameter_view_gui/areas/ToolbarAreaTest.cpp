#include "parameter_view_gui/areas/ToolbarArea.h"

#include "tests/parameter_view_gui/areas/AreaFixture.h"

namespace gui {
namespace {

class ToolbarArea : public AreaFixture {
protected:
    std::wstring Tooltip(UINT_PTR id)
    {
        NMTTDISPINFOW request{.hdr = {.idFrom = id}};
        return area.GetTooltipText(request) ? request.lpszText : L"no answer";
    }

    LRESULT ButtonCount() const { return SendMessageW(area.Hwnd(), TB_BUTTONCOUNT, 0, 0); }

    CToolbarArea area{parent.Hwnd(), page};
};

TEST_F(ToolbarArea, OnlyAnEnabledButtonHasItsOwnTooltipAndALongOneIsCut)
{
    area.AddFileButton({1, ToolbarButtonType::Push, std::wstring(300, L'x')}, picture);
    area.AddResourceButton({2, ToolbarButtonType::Disabled, L"Second"}, 113);
    EXPECT_EQ(Tooltip(1), std::wstring(255, L'x') + L"...");
    EXPECT_EQ(Tooltip(2), L"text 27");

    area.EnableButton(2, true);
    area.RemoveButton(1);
    EXPECT_EQ(Tooltip(1), L"text 27");
    EXPECT_EQ(Tooltip(2), L"Second");
    EXPECT_EQ(ButtonCount(), 1);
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
