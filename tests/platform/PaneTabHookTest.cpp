/*
 * Opens a popup menu over a pane that has a PaneTabHook and checks who gets the characters posted
 * to its edit field.
 */
#include "platform/window/PaneTabHook.h"

#include "platform/window/Properties.h"
#include "platform/window/Window.h"

namespace {

// The keys of a menu are posted to the window that has the focus.
TEST(PaneTabHook, LeavesTheKeysOfAnOpenMenuToTheMenu)
{
    constexpr int Save = 7;
    win::Window pane;
    pane.Create({.style = WS_POPUP});
    win::Window field;
    field.Create({.className = L"EDIT", .parent = pane.Hwnd(), .style = WS_CHILD | ES_AUTOHSCROLL});
    win::PaneTabHook hook;
    hook.SetPane(0, pane.Hwnd());
    const std::unique_ptr<HMENU__, decltype(&DestroyMenu)> menu(CreatePopupMenu(), DestroyMenu);
    AppendMenuW(menu.get(), MF_STRING, Save, L"&Save");

    // Posted beforehand, because TrackPopupMenu returns only when the menu closes.
    PostMessageW(field.Hwnd(), WM_CHAR, L's', 0);
    EXPECT_EQ(TrackPopupMenu(menu.get(), TPM_RETURNCMD, 0, 0, 0, pane.Hwnd(), nullptr), Save);

    // Without a menu the hook has to deliver the character itself, as the test never dispatches
    // the message.
    PostMessageW(field.Hwnd(), WM_CHAR, L'1', 0);
    MSG message{};
    PeekMessageW(&message, field.Hwnd(), WM_CHAR, WM_CHAR, PM_REMOVE);
    EXPECT_EQ(win::GetText(field.Hwnd()), L"1");
}

} // namespace
