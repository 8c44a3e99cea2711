#include "platform/window/Scroller.h"

#include "platform/window/Geometry.h"

#include <algorithm>

namespace win {
namespace {

constexpr int LineSize = 16;
constexpr UINT DefaultWheelLines = 3;

} // namespace

void Scroller::SetContentSize(SIZE size)
{
    ScrollTo(m_horizontal, 0);
    ScrollTo(m_vertical, 0);
    m_horizontal.content = size.cx;
    m_vertical.content = size.cy;
    FitToWindow();
}

std::optional<LRESULT> Scroller::OnMessage(const Message& message)
{
    switch (message.id) {
    case WM_SIZE: FitToWindow(); return 0;
    case WM_MOUSEWHEEL:
        return OnWheel(m_vertical.LargestOffset() > 0 ? m_vertical : m_horizontal,
                       -GET_WHEEL_DELTA_WPARAM(message.wParam));
    case WM_MOUSEHWHEEL: return OnWheel(m_horizontal, GET_WHEEL_DELTA_WPARAM(message.wParam));
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const bool fromChild = message.lParam != 0;
        if (fromChild)
            return std::nullopt;
        Axis& axis = message.id == WM_HSCROLL ? m_horizontal : m_vertical;
        ScrollTo(axis, TargetOf(axis, LOWORD(message.wParam)));
        return 0;
    }
    default: return std::nullopt;
    }
}

void Scroller::FitToWindow()
{
    if (m_fitting)
        return;
    const SIZE room = RoomWithoutBars();
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);

    // Either bar takes room, which may call for the other.
    const bool horizontal = m_horizontal.content > room.cx - (m_vertical.content > room.cy ? barWidth : 0);
    m_vertical.page = std::max<int>(room.cy - (horizontal ? barHeight : 0), 1);
    m_horizontal.page = std::max<int>(room.cx - (m_vertical.LargestOffset() > 0 ? barWidth : 0), 1);

    m_fitting = true;
    for (Axis* axis : {&m_horizontal, &m_vertical}) {
        ScrollTo(*axis, axis->offset);
        ShowRange(*axis);
    }
    m_fitting = false;
}

SIZE Scroller::RoomWithoutBars() const
{
    const HWND window = m_window.Hwnd();
    RECT frame{};
    AdjustWindowRectEx(&frame, GetWindowLongW(window, GWL_STYLE), FALSE, GetWindowLongW(window, GWL_EXSTYLE));
    const RECT bounds = BoundsInParent(window);
    return {Width(bounds) - Width(frame), Height(bounds) - Height(frame)};
}

void Scroller::ShowRange(const Axis& axis) const
{
    const SCROLLINFO range{.cbSize = sizeof range,
                           .fMask = SIF_RANGE | SIF_PAGE | SIF_POS,
                           .nMax = std::max(axis.content - 1, 0),
                           .nPage = static_cast<UINT>(axis.page),
                           .nPos = axis.offset};
    SetScrollInfo(m_window.Hwnd(), axis.bar, &range, TRUE);
}

void Scroller::ScrollTo(Axis& axis, int offset)
{
    const int distance = axis.offset - std::clamp(offset, 0, axis.LargestOffset());
    const HWND window = m_window.Hwnd();
    if (distance == 0 || !window)
        return;
    axis.offset -= distance;
    SetScrollPos(window, axis.bar, axis.offset, TRUE);
    const bool sideways = axis.bar == SB_HORZ;
    // ScrollWindowEx may leave the children of a hidden window where they are.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        OffsetWindow(child, sideways ? distance : 0, sideways ? 0 : distance, Repaint::No);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

int Scroller::TargetOf(const Axis& axis, WORD request) const
{
    switch (request) {
    case SB_TOP: return 0;
    case SB_BOTTOM: return axis.content;
    case SB_LINEUP: return axis.offset - LineSize;
    case SB_LINEDOWN: return axis.offset + LineSize;
    case SB_PAGEUP: return axis.offset - axis.page;
    case SB_PAGEDOWN: return axis.offset + axis.page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO thumb{.cbSize = sizeof thumb, .fMask = SIF_TRACKPOS};
        return GetScrollInfo(m_window.Hwnd(), axis.bar, &thumb) ? thumb.nTrackPos : axis.offset;
    }
    default: return axis.offset;
    }
}

std::optional<LRESULT> Scroller::OnWheel(Axis& axis, int rotation)
{
    if (axis.LargestOffset() == 0)
        return std::nullopt;
    UINT lines = DefaultWheelLines;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const auto notch = static_cast<int>(std::min<INT64>(INT64{lines} * LineSize, axis.page));
    ScrollTo(axis, axis.offset + MulDiv(rotation, notch, WHEEL_DELTA));
    return 0;
}

} // namespace win
