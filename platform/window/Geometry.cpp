#include "platform/window/Geometry.h"

namespace win {

RECT ClientRect(HWND window)
{
    RECT client{};
    return GetClientRect(window, &client) ? client : RECT{};
}

RECT BoundsInParent(HWND window)
{
    RECT bounds{};
    if (!GetWindowRect(window, &bounds))
        return {};
    MapWindowPoints(HWND_DESKTOP, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void SetBounds(HWND window, const RECT& bounds)
{
    MoveWindow(window, bounds.left, bounds.top, Width(bounds), Height(bounds), TRUE);
}

void OffsetWindow(HWND window, int dx, int dy, Repaint repaint)
{
    const RECT bounds = BoundsInParent(window);
    SetWindowPos(window, nullptr, bounds.left + dx, bounds.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (repaint == Repaint::No ? SWP_NOREDRAW : 0));
}

} // namespace win
