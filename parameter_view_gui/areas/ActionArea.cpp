/*
 * Shows a logo and a row of push buttons and turns clicks on the buttons into events for the UI
 * context. Callers name a button by their own id, which FindButton maps to a window handle;
 * OnClick goes the other way, from the handle in WM_COMMAND to the id. Adding or removing a
 * button, setting the logo and WM_SIZE end in Layout, which works out the positions afresh from
 * the client area, the logo's width and the button widths.
 */
#include "parameter_view_gui/areas/ActionArea.h"

#include "parameter_view_gui/areas/AreaResources.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"

#include <algorithm>

namespace gui {
namespace {

constexpr int Margin = 10;
constexpr int GapAfterLogo = 3;

} // namespace

CActionArea::CActionArea(HWND parent, IUIContext& context) : m_context(context)
{
    CreateFromDialog(IDD_ACTION_AREA, parent);
    m_height = win::Height(win::BoundsInParent(Hwnd()));
}

// Only the size in bounds lasts, since Layout then sets the position. An id already in use is
// refused, so an id names at most one button.
bool CActionArea::AddButtonAt(int id, const std::wstring& text, ButtonSide side, const RECT& bounds)
{
    if (!Hwnd() || FindButton(id))
        return false;
    auto window = std::make_unique<win::Window>();
    window->Create({.className = L"BUTTON",
                    .parent = Hwnd(),
                    .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                    .bounds = bounds,
                    .text = text,
                    .childId = ++m_lastChildId});
    win::SetFont(window->Hwnd(), win::DefaultGuiFont());
    m_buttons.push_back({id, side, std::move(window)});
    Layout();
    return true;
}

bool CActionArea::RemoveButton(int id)
{
    const bool removed = m_buttons.remove_if([id](const Button& button) { return button.id == id; }) > 0;
    Layout();
    return removed;
}

bool CActionArea::SetButtonText(int id, const std::wstring& text)
{
    // For an unknown id FindButton gives null, SetWindowTextW fails on it and the result is false.
    return SetWindowTextW(FindButton(id), text.c_str());
}

void CActionArea::EnableButton(int id, bool enable)
{
    EnableWindow(FindButton(id), enable);
}

void CActionArea::EnableAllButtons(bool enable)
{
    for (const Button& button : m_buttons)
        EnableWindow(button.window->Hwnd(), enable);
}

bool CActionArea::SetLogoImage(const std::wstring& path)
{
    // The logo may fill the height less a margin above and below: 50 pixels leave 30.
    const bool loaded = m_logo.SetImage(path, m_height - 2 * Margin);
    Layout();
    return loaded;
}

void CActionArea::SetLogoText(const std::wstring& text, const LOGFONTW& font, COLORREF colour)
{
    m_logo.SetText(text, font, colour, m_height - 2 * Margin);
    Layout();
}

std::optional<LRESULT> CActionArea::OnMessage(const win::Message& message)
{
    switch (message.id) {
    case WM_SIZE: Layout(); return 0;
    case WM_PAINT: m_logo.Draw(win::PaintDc(Hwnd()), {Margin, Margin}); return 0;
    case WM_COMMAND:
        if (HIWORD(message.wParam) == BN_CLICKED)
            OnClick(reinterpret_cast<HWND>(message.lParam));
        return 0;
    case WM_HELP:
        m_context.ShowHelp(ActionAreaHelpSource, reinterpret_cast<const HELPINFO*>(message.lParam)->dwContextId);
        return TRUE;
    default: return std::nullopt;
    }
}

void CActionArea::OnClick(HWND window)
{
    const auto button = std::ranges::find(m_buttons, window, [](const Button& each) { return each.window->Hwnd(); });
    // BN_CLICKED is 0, and so is the high word of a menu command, which comes with a null lParam.
    // The null test keeps such a command from being taken for a button.
    if (window && button != m_buttons.end()) {
        CActionEvent event(button->id);
        m_context.HandleEvent(event);
    }
}

HWND CActionArea::FindButton(int id) const
{
    const auto button = std::ranges::find(m_buttons, id, &Button::id);
    return button == m_buttons.end() ? nullptr : button->window->Hwnd();
}

void CActionArea::Layout()
{
    if (!Hwnd())
        return;
    const RECT client = win::ClientRect(Hwnd());
    const auto widthOf = [](const Button& button) { return win::Width(win::BoundsInParent(button.window->Hwnd())); };

    // A logo 50 pixels wide makes the left row start at 10 + 10 + 50 + 3 = 73; without a logo it
    // starts at 10.
    int left = Margin + (m_logo.Width() > 0 ? Margin + m_logo.Width() + GapAfterLogo : 0);
    int right = client.right;
    // The right row is measured first so that it ends one margin before the edge: in 400 pixels,
    // two buttons of 80 start at 220 and 310 and end at 390.
    for (const Button& button : m_buttons)
        right -= button.side == ButtonSide::Right ? widthOf(button) + Margin : 0;

    const int top = client.bottom / 2 - win::Height(StandardButton) / 2;
    for (const Button& button : m_buttons) {
        int& x = button.side == ButtonSide::Left ? left : right;
        SetWindowPos(button.window->Hwnd(), nullptr, x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += widthOf(button) + Margin;
    }
    RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace gui
