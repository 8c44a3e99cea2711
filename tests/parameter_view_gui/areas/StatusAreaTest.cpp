/*
 * Checks what the panes of the status bar show after a status message or a call of a setter. The
 * fixture turns a pane's icon back into its number and joins its text and tooltip, so each step
 * compares plain values. The steps of a table share one area and start from what the steps before
 * them left, which brings leftovers to light. The sign of communication has its own test, as it
 * depends on a timer.
 */
#include "parameter_view_gui/areas/StatusArea.h"

#include "tests/parameter_view_gui/areas/AreaFixture.h"

#include <commctrl.h>

#include <array>
#include <functional>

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
        // A handle alone doesn't tell its number, so the shown one is compared with each icon's,
        // from the last down. Reaching 0 means that none matched.
        while (number > 0 && GetIcon(static_cast<Icon>(number)) != shown)
            --number;
        return number;
    }

    // Its text followed by its tooltip.
    std::wstring Words(int pane) const
    {
        std::array<wchar_t, INFOTIPSIZE> text{};
        std::array<wchar_t, INFOTIPSIZE> tooltip{};
        // This message takes no buffer size, so the buffer has to hold the longest text in use.
        // The tooltip's message gets the size in its high word.
        SendMessageW(area.Hwnd(), SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(text.data()));
        SendMessageW(area.Hwnd(), SB_GETTIPTEXTW, MAKEWPARAM(pane, tooltip.size()),
                     reinterpret_cast<LPARAM>(tooltip.data()));
        return std::wstring(text.data()) + L'|' + tooltip.data();
    }

    void LetTheTimerExpire() const
    {
        // The wait must outlast the area's timer. No message loop runs during a test, so the due
        // WM_TIMER is fetched and dispatched by hand.
        Sleep(150);
        for (MSG message{}; PeekMessageW(&message, area.Hwnd(), WM_TIMER, WM_TIMER, PM_REMOVE);)
            DispatchMessageW(&message);
    }

    CStatusArea area{parent.Hwnd(), page.GetTextProvider()};
};

TEST_F(StatusArea, EachAttributeReplacesAllThatItsPaneShowed)
{
    // The order of the rows matters: 'GoingOffline' has no words and must clear text 0, and
    // 'allDataLoaded' has no icon and must remove icon 30. Case counts, too: 'Online' gives icon
    // 5, but 'online' gives icon 2.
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

TEST_F(StatusArea, EachSetterShowsItsSignInItsOwnPane)
{
    using enum DiagnosticState;
    // Each value made by a cast differs from those in the rows above it, and it must empty the
    // pane that the row before has filled.
    const struct {
        std::function<void()> set;
        int pane, icon;
        const wchar_t* words;
    } steps[] = {
        {[&] { area.SetDiagnosticState(Failure); }, 6, 12, L"|text 13"},
        {[&] { area.SetDiagnosticState(FunctionalCheck); }, 6, 13, L"|text 14"},
        {[&] { area.SetDiagnosticState(OffSpecification); }, 6, 35, L"|text 15"},
        {[&] { area.SetDiagnosticState(MaintenanceRequired); }, 6, 11, L"|text 16"},
        {[&] { area.SetDiagnosticState(Ok); }, 6, 36, L"|text 17"},
        {[&] { area.SetDiagnosticState(static_cast<DiagnosticState>(6)); }, 6, 0, L"|"},
        {[&] { area.SetDirectMode(true); }, 5, 15, L"|text 26"},
        {[&] { area.SetDirectMode(false); }, 5, 0, L"|"},
        {[&] { area.SetDataSource(DataSource::DataSet); }, 2, 6, L"text 8|"},
        {[&] { area.SetDataSource(DataSource::DataSetLocked); }, 2, 7, L"text 9|"},
        {[&] { area.SetDataSource(DataSource::Device); }, 2, 8, L"text 10|"},
        {[&] { area.SetDataSource(DataSource::DeviceLocked); }, 2, 9, L"text 11|"},
        {[&] { area.SetDataSource(static_cast<DataSource>(5)); }, 2, 0, L"|"},
        {[&] { area.SetConnectionState(ConnectionState::Aborted); }, 0, 1, L"|"},
        {[&] { area.SetStatusText(L"Reading 50 %"); }, 8, 0, L"Reading 50 %|"},
        {[&] { area.SetStatusText(L""); }, 8, 0, L"|"},
    };
    for (size_t step = 0; step < std::size(steps); ++step) {
        SCOPED_TRACE(step);
        const auto& [set, pane, icon, words] = steps[step];
        set();
        EXPECT_EQ(IconNumber(pane), icon);
        EXPECT_EQ(Words(pane), words);
    }
    EXPECT_EQ(Words(7), L"|");
}

// Each pane's right edge lies its width and the bar's gap between panes beyond the one before; the last one reaches
// the end of the bar.
TEST_F(StatusArea, ThePanesHaveTheirWidthsAndTheBarsGaps)
{
    std::array<int, 3> borders{};
    SendMessageW(area.Hwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders.data()));
    const int gap = borders[2];

    // One element more than there are panes, so the 0 at the end shows that nothing was written
    // after the ninth edge.
    std::array<int, 10> edges{};
    ASSERT_EQ(SendMessageW(area.Hwnd(), SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())), 9);
    // For example, the second edge is 144 + gap; another gap and the third pane's width of 140
    // make 284 + 2 * gap.
    EXPECT_THAT(edges, testing::ElementsAre(120, 144 + gap, 284 + 2 * gap, 308 + 3 * gap, 332 + 4 * gap, 356 + 5 * gap,
                                            380 + 6 * gap, 404 + 7 * gap, -1, 0));
}

TEST_F(StatusArea, TheSignOfCommunicationOutlastsAShortGap)
{
    Notify(L"isCommunicating='1'");
    Notify(L"isCommunicating='0'");
    EXPECT_EQ(IconNumber(CommunicationPane), 16);
    // Communication resumes before the timer has run out, and this must call off the pending
    // removal: 16 still shows after the wait.
    Notify(L"isCommunicating='1'");
    LetTheTimerExpire();
    EXPECT_EQ(IconNumber(CommunicationPane), 16);

    Notify(L"isCommunicating='0'");
    LetTheTimerExpire();
    EXPECT_EQ(IconNumber(CommunicationPane), 0);
}

} // namespace
} // namespace gui
