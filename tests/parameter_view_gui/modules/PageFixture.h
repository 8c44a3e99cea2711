#pragma once

#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "testbench/frame/ComCalls.h"
#include "testbench/scripted_dtm/ScriptedDtm.h"
#include "testbench/view_host/PageHost.h"
#include "testbench/view_host/User.h"

#include <gmock/gmock.h>

namespace testbench {

inline constexpr long StatusNotification = 1;
inline constexpr long ExplorerNotification = 3;
inline constexpr long DataSetNotification = 13;

inline constexpr int ErrorIcon = 30;
inline constexpr int ModifiedIcon = 31;
inline constexpr int NormalIcon = 34;

// A frame with a scripted DTM, whose page is that of the PROFIBUS head until a test says otherwise.
class PageFixture : public testing::Test {
protected:
    explicit PageFixture(Container container = Container::Own) : host(frame, container) {}

    com::Ptr<ScriptedDtm> MakeDtm(PageContents contents)
    {
        const auto made = com::Make<ScriptedDtm>(std::move(contents));
        Ask(Unknown(made), &IDtm::Environment, L"scripted", frame.Container());
        return made;
    }

    static IUnknown* Unknown(const com::Ptr<ScriptedDtm>& object) { return static_cast<IDtm*>(object.Get()); }

    // Makes the new page the current one.
    PageWindow& Open(const com::Ptr<ScriptedDtm>& owner)
    {
        PageWindow& opened = host.Open(Unknown(owner), FunctionCallDocument(1));
        page = opened.ControlWindow();
        PumpPending();
        return opened;
    }
    PageWindow& Open() { return Open(dtm); }

    HWND Field(const std::wstring& label) const { return user::Field(page, label); }
    HWND Button(const std::wstring& text) const { return user::Button(page, text); }
    HWND Tree() const { return user::Find(page, WC_TREEVIEWW); }
    void ClickTreeButton() const { user::Click(user::Find(page, TOOLBARCLASSNAMEW), {10, 10}); }

    // Rests the pointer there until a tooltip shows; empty when none does.
    static std::wstring TooltipAt(HWND window, POINT point)
    {
        HWND tooltip = nullptr;
        const auto shown = [&] {
            do
                tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr);
            while (tooltip && !IsWindowVisible(tooltip));
            return tooltip != nullptr;
        };
        user::Hover(window, {point.x + 1, point.y});
        user::Hover(window, point);
        if (!PumpUntil(shown, std::chrono::seconds(5)))
            return {};
        std::array<wchar_t, 1024> text{};
        TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE, .lpszText = text.data()};
        SendMessageW(tooltip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        tool.lpszText = text.data();
        SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
        return text.data();
    }

    Frame frame;
    com::Ptr<ScriptedDtm> dtm = MakeDtm(ProfibusHeadPage());
    PageHost host;
    HWND page = nullptr;
};

class InEitherContainer : public PageFixture, public testing::WithParamInterface<Container> {
protected:
    InEitherContainer() : PageFixture(GetParam()) {}
};

inline void PrintTo(Container container, std::ostream* stream)
{
    *stream << (container == Container::Own ? "Own" : "System");
}

// What a frame may have done to its own window when it takes the page's window away: it shows a modal dialog of its
// own, or the user has minimised it.
enum class FrameWindow { Enabled, Disabled, Minimised };
inline constexpr FrameWindow FrameWindows[] = {FrameWindow::Enabled, FrameWindow::Disabled, FrameWindow::Minimised};

inline void PrintTo(FrameWindow state, std::ostream* stream)
{
    constexpr const char* names[] = {"Enabled", "Disabled", "Minimised"};
    *stream << names[static_cast<int>(state)];
}

// Keeps the frame's window in that state for its lifetime, and then hands it back to the user.
class FrameWindowIn {
public:
    FrameWindowIn(HWND frame, FrameWindow state) : m_frame(frame), m_state(state)
    {
        if (state == FrameWindow::Disabled)
            EnableWindow(frame, FALSE);
        else if (state == FrameWindow::Minimised)
            ShowWindow(frame, SW_MINIMIZE);
        PumpPending();
    }
    FrameWindowIn(const FrameWindowIn&) = delete;
    FrameWindowIn& operator=(const FrameWindowIn&) = delete;
    ~FrameWindowIn()
    {
        if (m_state == FrameWindow::Disabled)
            EnableWindow(m_frame, TRUE);
        else if (m_state == FrameWindow::Minimised)
            ShowWindow(m_frame, SW_RESTORE);
        SetForegroundWindow(m_frame);
        PumpPending();
    }

private:
    HWND m_frame;
    FrameWindow m_state;
};

} // namespace testbench
