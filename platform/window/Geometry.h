#pragma once

#include <windows.h>

namespace win {

constexpr LONG Width(const RECT& rectangle)
{
    return rectangle.right - rectangle.left;
}

constexpr LONG Height(const RECT& rectangle)
{
    return rectangle.bottom - rectangle.top;
}

constexpr RECT RectAt(LONG x, LONG y, LONG width, LONG height)
{
    return {x, y, x + width, y + height};
}

// Both are all zero for a window that doesn't exist.
RECT ClientRect(HWND window);
RECT BoundsInParent(HWND window);

enum class Repaint { No, Yes };

// In the parent's client coordinates. Both keep the z-order.
void SetBounds(HWND window, const RECT& bounds);
void OffsetWindow(HWND window, int dx, int dy, Repaint repaint = Repaint::Yes);

} // namespace win
