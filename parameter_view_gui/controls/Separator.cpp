/*
 * Fills the window with the button face colour and draws a dark line with a light one directly
 * below it, for painting and printing alike.
 */
#include "parameter_view_gui/controls/Separator.h"

#include "platform/window/Gdi.h"
#include "platform/window/Geometry.h"

namespace gui {
namespace {

constexpr int Indent = 2;

} // namespace

std::optional<LRESULT> CSeparator::OnMessage(const win::Message& message)
{
    switch (message.id) {
    case WM_PAINT: Paint(win::PaintDc(Hwnd())); return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(message.wParam)); return 0;
    default: return std::nullopt;
    }
}

void CSeparator::Paint(HDC dc) const
{
    const RECT client = win::ClientRect(Hwnd());
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // In a client area of 100 by 11, the dark line starts at (2, 5) and is 96 wide; the light one
    // follows at y = 6.
    RECT line = win::RectAt(Indent, (win::Height(client) - 1) / 2, win::Width(client) - 2 * Indent, 1);
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    OffsetRect(&line, 0, 1);
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

} // namespace gui
