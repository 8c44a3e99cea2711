#include "platform/window/Splitter.h"

#include "platform/window/Gdi.h"
#include "platform/window/Geometry.h"
#include "platform/window/Reflection.h"

#include <algorithm>
#include <cmath>
#include <windowsx.h>

namespace win {
namespace {

constexpr int BarWidth = 5;

POINT PointOf(const Message& message)
{
    return {GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
}

POINT PointerIn(HWND window)
{
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(window, &pointer);
    return pointer;
}

} // namespace

Splitter::Splitter(HWND parent)
{
    Create({.parent = parent,
            .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
            .extendedStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE});
}

void Splitter::SetLeftPane(HWND pane)
{
    m_left = pane;
    Arrange();
}

void Splitter::SetRightPane(HWND pane)
{
    m_right = pane;
    Arrange();
}

void Splitter::HideLeftPane(bool hide)
{
    m_leftHidden = hide;
    ShowWindow(m_left, hide ? SW_HIDE : SW_SHOWNA);
    Arrange();
}

void Splitter::SetPosition(int pixels)
{
    if (const int width = Width(ClientRect(Hwnd())); width > 0)
        m_share = static_cast<double>(Limited(pixels)) / width;
    Arrange();
}

int Splitter::Position() const
{
    return Limited(std::lround(m_share * Width(ClientRect(Hwnd()))));
}

std::optional<LRESULT> Splitter::OnMessage(const Message& message)
{
    switch (message.id) {
    case WM_SIZE: Arrange(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: Paint(); return 0;
    case WM_SETFOCUS:
        if (const HWND pane = m_leftHidden ? m_right : m_left)
            SetFocus(pane);
        return 0;
    case WM_SETCURSOR:
        if (!IsOnBar(PointerIn(Hwnd())))
            return std::nullopt;
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
    case WM_LBUTTONDOWN: BeginDrag(PointOf(message)); return 0;
    case WM_MOUSEMOVE:
        if (m_outline)
            MoveOutline(Limited(PointOf(message).x - m_grip));
        return 0;
    case WM_LBUTTONUP: EndDrag(); return 0;
    case WM_CAPTURECHANGED: MoveOutline(std::nullopt); return 0;
    default: return ReflectToChild(Hwnd(), message);
    }
}

void Splitter::Arrange()
{
    if (!Hwnd())
        return;
    const RECT client = ClientRect(Hwnd());
    const RECT bar = BarAt(Position());
    SetBounds(m_left, {0, 0, bar.left, client.bottom});
    SetBounds(m_right, {m_leftHidden ? 0 : std::min(bar.right, client.right), 0, client.right, client.bottom});
    RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Splitter::Paint() const
{
    const PaintDc dc(Hwnd());
    const RECT client = ClientRect(Hwnd());
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (RECT bar = BarAt(Position()); !m_leftHidden)
        DrawEdge(dc, &bar, EDGE_RAISED, BF_LEFT | BF_RIGHT);
}

RECT Splitter::BarAt(int position) const
{
    return RectAt(position, 0, BarWidth, Height(ClientRect(Hwnd())));
}

bool Splitter::IsOnBar(POINT point) const
{
    const RECT bar = BarAt(Position());
    return !m_leftHidden && PtInRect(&bar, point);
}

int Splitter::Limited(int position) const
{
    return std::clamp(position, 0, std::max<int>(0, Width(ClientRect(Hwnd())) - BarWidth));
}

void Splitter::BeginDrag(POINT point)
{
    if (!IsOnBar(point))
        return;
    SetCapture(Hwnd());
    m_grip = point.x - Position();
    MoveOutline(Position());
}

// Inverting draws the outline and erases it again. This context, unlike the usual one, reaches over the panes.
void Splitter::MoveOutline(std::optional<int> position)
{
    const HDC dc = GetDCEx(Hwnd(), nullptr, DCX_CACHE);
    for (const std::optional<int>& outline : {m_outline, position}) {
        if (outline) {
            const RECT bar = BarAt(*outline);
            InvertRect(dc, &bar);
        }
    }
    ReleaseDC(Hwnd(), dc);
    m_outline = position;
}

void Splitter::EndDrag()
{
    if (const std::optional<int> position = m_outline) {
        ReleaseCapture();
        SetPosition(*position);
    }
}

} // namespace win
