/*
 * Ties a native window to a Window object through a common controls subclass whose id is the
 * object's address. Attach installs it during WM_NCCREATE for our own class, during WM_INITDIALOG
 * for a dialog, and otherwise once the window exists. From then on messages pass through Procedure
 * to Dispatch, which asks OnMessage first and falls back to the next procedure in line. The calls
 * in progress form a chain on the stack that starts at m_call, and WM_NCDESTROY ends the tie.
 */
#include "platform/window/Window.h"

#include "platform/com/Error.h"
#include "platform/window/HandlerScope.h"

#include <commctrl.h>

namespace win {
namespace {

// A class outlives the DLL that registered it, with a procedure that is no longer there, unless it is unregistered.
class WindowClass {
public:
    // The object's address, in decimal, keeps the name apart from that of another live WindowClass
    // in the process: one at 0x1000 is called "DTM:4096".
    explicit WindowClass(WNDPROC procedure) : m_name(L"DTM:" + std::to_wstring(reinterpret_cast<UINT_PTR>(this)))
    {
        WNDCLASSW description{};
        description.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        description.lpfnWndProc = procedure;
        description.hInstance = com::ModuleHandle();
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        description.lpszClassName = Name();
        RegisterClassW(&description);
    }
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    ~WindowClass() { UnregisterClassW(Name(), com::ModuleHandle()); }

    const wchar_t* Name() const { return m_name.c_str(); }

private:
    std::wstring m_name;
};

} // namespace

Window::~Window()
{
    for (Call* call = m_call; call; call = call->outer)
        call->objectAlive = false;
    // Detach clears m_window, so the handle is kept here. Detaching comes first because
    // DestroyWindow sends messages, which must not reach an object that is being destroyed.
    const HWND window = m_window;
    Detach();
    if (window && m_ownsWindow)
        DestroyWindow(window);
}

void Window::Create(const WindowOptions& options)
{
    const RECT& bounds = options.bounds;
    const auto childId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(options.childId));
    // Only our own class gets the object as creation parameter, since another class may expect
    // data of its own there.
    TakeOwnership(CreateWindowExW(options.extendedStyle, options.className ? options.className : OwnClass(),
                                  options.text.c_str(), options.style, bounds.left, bounds.top,
                                  bounds.right - bounds.left, bounds.bottom - bounds.top, options.parent, childId,
                                  com::ModuleHandle(), options.className ? nullptr : this));
}

void Window::CreateFromDialog(int templateId, HWND parent)
{
    TakeOwnership(CreateDialogParamW(com::ModuleHandle(), MAKEINTRESOURCEW(templateId), parent, DialogProcedure,
                                     reinterpret_cast<LPARAM>(this)));
}

void Window::Subclass(HWND window)
{
    if (!Attach(window))
        com::Throw(E_FAIL);
    // Detach leaves this flag alone, so it may still be true from an earlier window that the
    // object created.
    m_ownsWindow = false;
}

void Window::Destroy()
{
    if (m_window)
        DestroyWindow(m_window);
}

LRESULT Window::DefaultProcessing(const Message& message) const
{
    return DefSubclassProc(m_window, message.id, message.wParam, message.lParam);
}

const wchar_t* Window::OwnClass()
{
    static const WindowClass windowClass(ClassProcedure);
    return windowClass.Name();
}

void Window::TakeOwnership(HWND window)
{
    if (!window)
        com::Throw(E_FAIL);
    // With our own class or a dialog the window is already attached by now; one of another class
    // is attached here, after its creation messages have passed.
    if (window != m_window && !Attach(window)) {
        DestroyWindow(window);
        com::Throw(E_FAIL);
    }
    m_ownsWindow = true;
}

bool Window::Attach(HWND window)
{
    if (m_window || !SetWindowSubclass(window, Procedure, reinterpret_cast<UINT_PTR>(this), 0))
        return false;
    m_window = window;
    m_moduleLock.emplace();
    return true;
}

void Window::Detach()
{
    if (m_window)
        RemoveWindowSubclass(m_window, Procedure, reinterpret_cast<UINT_PTR>(this));
    m_window = nullptr;
    m_moduleLock.reset();
}

LRESULT Window::ClassProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam)
{
    if (id == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // FALSE makes CreateWindowExW return null, which TakeOwnership turns into an exception.
        if (!static_cast<Window*>(creation->lpCreateParams)->Attach(window))
            return FALSE;
    }
    return DefWindowProcW(window, id, wParam, lParam);
}

INT_PTR Window::DialogProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam)
{
    if (id != WM_INITDIALOG)
        return FALSE;
    auto* self = reinterpret_cast<Window*>(lParam);
    std::optional<LRESULT> takeFocus;
    // The subclass is installed too late to see the WM_INITDIALOG that is being handled, so the
    // handler is called directly.
    if (self->Attach(window))
        com::Guard([&] { takeFocus = self->OnMessage({id, wParam, lParam}); });
    return takeFocus.value_or(FALSE);
}

LRESULT Window::Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR self, DWORD_PTR)
{
    const HandlerScope scope;
    return reinterpret_cast<Window*>(self)->Dispatch(window, {id, wParam, lParam});
}

LRESULT Window::Dispatch(HWND window, const Message& message)
{
    Call call{m_call};
    m_call = &call;

    std::optional<LRESULT> result;
    com::Guard([&] { result = OnMessage(message); });
    // WM_NCDESTROY gets its default processing whatever the handler answered. The handler may have
    // destroyed the window or the object, so this uses the parameter and not m_window.
    if (!result || message.id == WM_NCDESTROY)
        result = IsWindow(window) ? DefSubclassProc(window, message.id, message.wParam, message.lParam) : 0;
    // The destructor has cleared the flag, and from here on no member may be touched.
    if (!call.objectAlive)
        return *result;

    if (message.id == WM_NCDESTROY)
        Detach();
    m_call = call.outer;
    // If a WM_COMMAND handler destroys the window, the nested WM_NCDESTROY call still finds m_call
    // set and skips this; the WM_COMMAND call then makes it. The handler may delete the object, so
    // only the local result is read afterwards.
    if (!m_window && !m_call)
        com::Guard([this] { OnFinalMessage(); });
    return *result;
}

} // namespace win
