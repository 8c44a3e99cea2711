#pragma once

#include "platform/window/Window.h"

namespace win {

// Scrolls the children of a window, and gives it scroll bars while its content is larger than its client area.
class Scroller {
public:
    explicit Scroller(const Window& window) : m_window(window) {}

    // Also scrolls back to the origin.
    void SetContentSize(SIZE size);

    // Offer it every message of the window.
    std::optional<LRESULT> OnMessage(const Message& message);

private:
    struct Axis {
        int bar;
        int content = 0;
        int page = 0;
        int offset = 0;

        int LargestOffset() const { return content > page ? content - page : 0; }
    };

    void FitToWindow();
    SIZE RoomWithoutBars() const;
    void ShowRange(const Axis& axis) const;
    void ScrollTo(Axis& axis, int offset);
    int TargetOf(const Axis& axis, WORD request) const;
    std::optional<LRESULT> OnWheel(Axis& axis, int rotation);

    const Window& m_window;
    Axis m_horizontal{SB_HORZ};
    Axis m_vertical{SB_VERT};
    bool m_fitting = false; // a bar that comes or goes sends WM_SIZE
};

} // namespace win
