#include "platform/window/PaneTabHook.h"

#include "platform/window/Properties.h"

namespace win {
namespace {

using Panes = std::array<HWND, PaneTabHook::SlotCount>;

bool IsWithin(HWND outer, HWND window)
{
    return outer && (window == outer || IsChild(outer, window));
}

bool IsHeld(int key)
{
    return GetKeyState(key) < 0;
}

// A pane without tab items, such as a tree, is its own.
HWND FirstTabItem(HWND pane)
{
    const HWND first = GetNextDlgTabItem(pane, nullptr, FALSE);
    return first ? first : pane;
}

HWND LastTabItem(HWND pane)
{
    const HWND first = FirstTabItem(pane);
    const HWND last = first == pane ? nullptr : GetNextDlgTabItem(pane, first, TRUE);
    return last ? last : first;
}

bool TakesFocus(HWND item)
{
    return IsWindowVisible(item) && IsWindowEnabled(item) && HasStyle(item, WS_TABSTOP);
}

void FocusItem(HWND item)
{
    if (SendMessageW(item, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(item, EM_SETSEL, 0, -1);
    SetFocus(item);
}

// An item such as an address field gets its keys through windows of its own.
bool TabOutOf(const Panes& panes, size_t slot, const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || IsHeld(VK_CONTROL))
        return false;
    const bool backwards = IsHeld(VK_SHIFT);
    if (!IsWithin(backwards ? FirstTabItem(panes[slot]) : LastTabItem(panes[slot]), message.hwnd))
        return false;
    for (size_t step = 1; step <= panes.size(); ++step) {
        const HWND pane = panes[(slot + (backwards ? panes.size() - step : step)) % panes.size()];
        if (!IsWindowVisible(pane))
            continue;
        if (const HWND item = backwards ? LastTabItem(pane) : FirstTabItem(pane); TakesFocus(item)) {
            FocusItem(item);
            break;
        }
    }
    return true;
}

// An open menu, or a window that is being moved, takes its keys from those posted to the window with the focus.
bool IsSystemReadingKeys()
{
    GUITHREADINFO thread{.cbSize = sizeof thread};
    return GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & (GUI_INMENUMODE | GUI_INMOVESIZE));
}

// The panes are a copy, since a key may close their page.
bool HandleKey(Panes panes, MSG& message)
{
    if (message.message < WM_KEYDOWN || message.message > WM_UNICHAR || IsSystemReadingKeys())
        return false;
    for (size_t slot = 0; slot < panes.size(); ++slot) {
        if (IsWithin(panes[slot], message.hwnd) &&
            (TabOutOf(panes, slot, message) || IsDialogMessageW(panes[slot], &message))) {
            message = {.time = message.time, .pt = message.pt};
            return true;
        }
    }
    return false;
}

} // namespace

PaneTabHook::PaneTabHook() : m_hook([this](MSG& message) { return HandleKey(m_panes, message); }) {}

} // namespace win
