#include "platform/window/Properties.h"

namespace win {

std::wstring GetText(HWND window)
{
    std::wstring text(GetWindowTextLengthW(window), L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

void SetText(HWND window, const std::wstring& text)
{
    SetWindowTextW(window, text.c_str());
}

void SetFont(HWND window, HFONT font)
{
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

bool HasStyle(HWND window, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & style) == style;
}

void AddStyle(HWND window, DWORD style)
{
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | static_cast<LONG>(style));
}

bool ContainsFocus(HWND window)
{
    const HWND focus = GetFocus();
    return focus && (focus == window || IsChild(window, focus));
}

UINT TakeInputMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TakeTypedInput");
    return message;
}

void TakeFocusedInput(HWND root)
{
    for (HWND window = GetFocus(); window && IsChild(root, window); window = GetParent(window)) {
        if (SendMessageW(window, TakeInputMessage(), 0, 0) == TRUE)
            return;
    }
}

} // namespace win
