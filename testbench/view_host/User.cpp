/*
 * Finds the windows of a page by class, text or neighbouring label, reads what they show, and
 * works them with synthesized keys and mouse events. Lookups go through FindAll, which sees
 * visible windows, and end in Required, which turns a missing window into an exception. Actions
 * queue system input and then pump this thread's messages, so the page must live on the calling
 * thread.
 */
#include "testbench/view_host/User.h"

#include "platform/com/Module.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "testbench/frame/MessageLoop.h"

#include <array>
#include <commctrl.h>
#include <stdexcept>

namespace testbench::user {
namespace {

constexpr int IconSize = 16;
constexpr int LastIcon = 37;
constexpr BYTE NeedsShift = 1;

bool IsOfClass(HWND window, const std::wstring& className)
{
    std::array<wchar_t, MAX_PATH> name{};
    GetClassNameW(window, name.data(), name.size());
    // Window class names ignore case, so the comparison does too.
    return lstrcmpiW(name.data(), className.c_str()) == 0;
}

HWND Required(HWND window)
{
    if (!window)
        throw std::runtime_error("the page shows no such window");
    return window;
}

HWND WithText(HWND root, const std::wstring& className, const std::wstring& text)
{
    for (const HWND window : FindAll(root, className)) {
        if (win::GetText(window) == text)
            return window;
    }
    return Required(nullptr);
}

std::vector<BYTE> PixelsOf(HICON icon)
{
    // Room for 16 x 16 pixels of 4 bytes, 1024 bytes in all. An icon that can't be read leaves
    // them zero.
    std::vector<BYTE> pixels(IconSize * IconSize * sizeof(RGBQUAD));
    ICONINFO parts{};
    if (GetIconInfo(icon, &parts)) {
        GetBitmapBits(parts.hbmColor, static_cast<LONG>(pixels.size()), pixels.data());
        // GetIconInfo makes copies of both bitmaps, which the caller has to delete.
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
    }
    return pixels;
}

void SendKey(WORD key, DWORD flags)
{
    // Key 0 stands for no key, so Press can pass on a missing modifier.
    if (key)
        keybd_event(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), flags, 0);
}

void SendMouse(DWORD flags)
{
    mouse_event(flags, 0, 0, 0, 0);
}

void MovePointer(HWND window, POINT point)
{
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    // A move by no distance, which puts a mouse event into the input stream at the new place.
    SendMouse(MOUSEEVENTF_MOVE);
}

} // namespace

std::vector<HWND> FindAll(HWND root, const std::wstring& className)
{
    std::vector<HWND> found;
    // Siblings come in Z order from the top, and a window comes before its descendants. A hidden
    // window is skipped with everything below it.
    for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        if (IsOfClass(child, className))
            found.push_back(child);
        for (const HWND descendant : FindAll(child, className))
            found.push_back(descendant);
    }
    return found;
}

HWND Find(HWND root, const std::wstring& className)
{
    const std::vector<HWND> found = FindAll(root, className);
    return Required(found.empty() ? nullptr : found.front());
}

HWND Button(HWND root, const std::wstring& text)
{
    return WithText(root, WC_BUTTONW, text);
}

HWND Field(HWND root, const std::wstring& label)
{
    HWND window = WithText(root, WC_STATICW, label);
    // The search goes through the label's siblings, not into their children. When they run out,
    // the null handle makes Required throw.
    while (window && !win::HasStyle(window, WS_TABSTOP))
        window = GetWindow(window, GW_HWNDNEXT);
    return Required(window);
}

HWND StateIcon(HWND root, const std::wstring& label)
{
    return Required(GetWindow(WithText(root, WC_STATICW, label), GW_HWNDNEXT));
}

bool CanEdit(HWND field)
{
    // The read-only bit means something else in the styles of other classes, so it counts for edit
    // controls alone.
    return IsWindowEnabled(field) && !(IsOfClass(field, WC_EDITW) && win::HasStyle(field, ES_READONLY));
}

std::wstring StatusText(HWND root, int pane)
{
    const HWND bar = Find(root, STATUSCLASSNAMEW);
    // The low word is the length and the high word the way the text is drawn. The terminating null
    // falls on the string's own.
    std::wstring text(LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, pane, 0)), L'\0');
    SendMessageW(bar, SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

int IconNumber(HICON icon)
{
    // The library is in the build's folder of shipped files, beside the one that holds this program.
    const std::wstring path = com::ModulePath() + L"\\..\\..\\bin\\DTMBaseLibraryResources.dll";
    static const HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    for (int number = 1; icon && number <= LastIcon; ++number) {
        const HANDLE known = LoadImageW(library, MAKEINTRESOURCEW(number), IMAGE_ICON, IconSize, IconSize, LR_SHARED);
        // Handles tell nothing, since the page loaded its icon by itself, so the pictures are
        // compared. Of equal pictures the lowest number wins.
        if (PixelsOf(static_cast<HICON>(known)) == PixelsOf(icon))
            return number;
    }
    return 0;
}

int StateIconNumber(HWND root, const std::wstring& label)
{
    return IconNumber(reinterpret_cast<HICON>(SendMessageW(StateIcon(root, label), STM_GETICON, 0, 0)));
}

int StatusIconNumber(HWND root, int pane)
{
    return IconNumber(reinterpret_cast<HICON>(SendMessageW(Find(root, STATUSCLASSNAMEW), SB_GETICON, pane, 0)));
}

void Press(WORD key, WORD modifier)
{
    SendKey(modifier, 0);
    SendKey(key, 0);
    SendKey(key, KEYEVENTF_KEYUP);
    SendKey(modifier, KEYEVENTF_KEYUP);
    PumpPending();
}

void Type(const std::wstring& text)
{
    for (const wchar_t character : text) {
        // The low byte is the key and the high byte the modifiers: on a US keyboard 'A' gives
        // 0x0141, which is key 0x41 with Shift. The text may use characters that need no modifier
        // but Shift.
        const SHORT key = VkKeyScanW(character);
        Press(LOBYTE(key), (HIBYTE(key) & NeedsShift) ? VK_SHIFT : 0);
    }
}

void Click(HWND window)
{
    const RECT client = win::ClientRect(window);
    Click(window, {client.right / 2, client.bottom / 2});
}

void Click(HWND window, POINT point)
{
    Drag(window, point, point);
}

// All input is queued before any is handled, since some controls wait for the button in a loop of their own.
void Drag(HWND window, POINT from, POINT to)
{
    // The root window must be in front, and must have handled its activation, before the input is
    // queued.
    SetForegroundWindow(GetAncestor(window, GA_ROOT));
    PumpPending();
    MovePointer(window, from);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    MovePointer(window, to);
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpPending();
}

void Hover(HWND window, POINT point)
{
    MovePointer(window, point);
    PumpPending();
}

void Overwrite(HWND field, const std::wstring& text)
{
    constexpr POINT NearLeftEdge = {8, 8};
    Click(field, NearLeftEdge);
    // An address field has four parts with an edit control each. The selection below covers just
    // the part with the focus, so the others are emptied by this message.
    if (IsOfClass(field, WC_IPADDRESSW))
        SendMessageW(field, IPM_CLEARADDRESS, 0, 0);
    // The click was handled before it returned, so the focus is in the edit control that takes the
    // text: the field itself, or the first part of an address.
    SendMessageW(GetFocus(), EM_SETSEL, 0, -1);
    Type(text);
}

} // namespace testbench::user
