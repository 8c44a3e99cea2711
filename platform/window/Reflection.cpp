#include "platform/window/Reflection.h"

namespace win {
namespace {

bool AsksForColours(const Message& message)
{
    return message.id >= WM_CTLCOLORMSGBOX && message.id <= WM_CTLCOLORSTATIC;
}

HWND SenderOf(HWND parent, const Message& message)
{
    const auto window = reinterpret_cast<HWND>(message.lParam);
    switch (message.id) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return window;
    case WM_NOTIFY: return message.lParam ? reinterpret_cast<const NMHDR*>(message.lParam)->hwndFrom : nullptr;
    case WM_PARENTNOTIFY:
        return LOWORD(message.wParam) == WM_CREATE || LOWORD(message.wParam) == WM_DESTROY ? window : nullptr;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM: return message.wParam ? GetDlgItem(parent, static_cast<int>(message.wParam)) : nullptr;
    default: return AsksForColours(message) ? window : nullptr;
    }
}

} // namespace

std::optional<LRESULT> ReflectToChild(HWND parent, const Message& message)
{
    const HWND child = SenderOf(parent, message);
    if (!child || !IsChild(parent, child))
        return std::nullopt;
    const LRESULT result = SendMessageW(child, OCM__BASE + message.id, message.wParam, message.lParam);
    if (!result && AsksForColours(message))
        return std::nullopt;
    return result;
}

bool IsReflectedCommand(const Message& message, WORD code)
{
    return message.id == OCM_COMMAND && HIWORD(message.wParam) == code;
}

bool IsReflectedNotification(const Message& message, UINT code)
{
    return message.id == OCM_NOTIFY && reinterpret_cast<const NMHDR*>(message.lParam)->code == code;
}

} // namespace win
