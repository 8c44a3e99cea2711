#include "parameter_view_gui/areas/StatusArea.h"

#include "tests/parameter_view_gui/areas/AreaFixture.h"

#include <commctrl.h>

namespace gui {
namespace {

constexpr int CommunicationPane = 1;

class StatusArea : public AreaFixture {
protected:
    void Notify(const std::wstring& attribute) { area.UpdateUI(UpdateKind::Status, L"<DTMInfo " + attribute + L"/>"); }

    // 0 without an icon.
    int IconNumber(int pane) const
    {
        const auto shown = reinterpret_cast<HICON>(SendMessageW(area.Hwnd(), SB_GETICON, pane, 0));
        int number = static_cast<int>(Icon::Last);
        while (number > 0 && GetIcon(static_cast<Icon>(number)) != shown)
            --number;
        return number;
    }

    // Its text followed by its tooltip.
    std::wstring Words(int pane) const
    {
        std::array<wchar_t, INFOTIPSIZE> text{};
        std::array<wchar_t, INFOTIPSIZE> tooltip{};
        SendMessageW(area.Hwnd(), SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(text.data()));
        SendMessageW(area.Hwnd(), SB_GETTIPTEXTW, MAKEWPARAM(pane, tooltip.size()),
                     reinterpret_cast<LPARAM>(tooltip.data()));
        return std::wstring(text.data()) + L'|' + tooltip.data();
    }

    void LetTheTimerExpire() const
    {
        Sleep(150);
        for (MSG message{}; PeekMessageW(&message, area.Hwnd(), WM_TIMER, WM_TIMER, PM_REMOVE);)
            DispatchMessageW(&message);
    }

    CStatusArea area{parent.Hwnd(), page.GetTextProvider()};
};

TEST_F(StatusArea, EachAttributeReplacesAllThatItsPaneShowed)
{
    const struct {
        const wchar_t* attribute;
        int pane, icon;
        const wchar_t* words;
    } steps[] = {
        {L"state='Online'", 0, 5, L"text 0|"},
        {L"state=''", 0, 5, L"text 0|"},
        {L"state='GoingOffline'", 0, 3, L"|"},
        {L"state='online'", 0, 2, L"text 1|"},
        {L"dataSetState='invalidModified'", 3, 30, L"|text 4"},
        {L"dataSetState='allDataLoaded'", 3, 0, L"|text 5"},
        {L"dataSetState='other'", 3, 0, L"|text 6"},
        {L"modifiedInDevice='true'", 4, 37, L"|text 25"},
        {L"modifiedInDevice='0'", 4, 0, L"|"},
    };
    for (const auto& [attribute, pane, icon, words] : steps) {
        SCOPED_TRACE(attribute);
        Notify(attribute);
        EXPECT_EQ(IconNumber(pane), icon);
        EXPECT_EQ(Words(pane), words);
    }
}

TEST_F(StatusArea, TheSignOfCommunicationOutlastsAShortGap)
{
    Notify(L"isCommunicating='1'");
    Notify(L"isCommunicating='0'");
    EXPECT_EQ(IconNumber(CommunicationPane), 16);
    Notify(L"isCommunicating='1'");
    LetTheTimerExpire();
    EXPECT_EQ(IconNumber(CommunicationPane), 16);

    Notify(L"isCommunicating='0'");
    LetTheTimerExpire();
    EXPECT_EQ(IconNumber(CommunicationPane), 0);
}

} // namespace
} // namespace gui
