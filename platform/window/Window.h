#pragma once

#include "platform/com/Module.h"

#include <optional>
#include <string>

namespace win {

struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
};

struct WindowOptions {
    const wchar_t* className = nullptr; // null for our own plain class
    HWND parent = nullptr;
    DWORD style = 0;
    DWORD extendedStyle = 0;
    RECT bounds = {};
    std::wstring text = {};
    int childId = 0;
};

// Routes the messages of one window to an object. Use it only on the thread that owns the window.
// A handler may destroy the window, the object or both; what it throws is dropped.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Destroys a window that the object created, without calling the handlers.
    virtual ~Window();

    // These throw when there is no window afterwards. Only our own class delivers WM_CREATE, a dialog WM_INITDIALOG.
    void Create(const WindowOptions& options);
    void CreateFromDialog(int templateId, HWND parent);
    // Listens to a window that someone else owns.
    void Subclass(HWND window);

    void Destroy();

    // Null from the moment the window is destroyed.
    HWND Hwnd() const { return m_window; }

protected:
    // No value leaves the message to the window's default processing.
    virtual std::optional<LRESULT> OnMessage(const Message&) { return std::nullopt; }
    // Once, when the window is gone and the last handler has returned.
    virtual void OnFinalMessage() {}

    // The default processing, for a handler that wants to act after it.
    LRESULT DefaultProcessing(const Message& message) const;

private:
    // One for each handler on the stack, so that it can learn of the object's end without touching the object.
    struct Call {
        Call* outer;
        bool objectAlive = true;
    };

    static LRESULT CALLBACK ClassProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR self, DWORD_PTR);
    static const wchar_t* OwnClass();

    bool Attach(HWND window);
    void Detach();
    void TakeOwnership(HWND window);
    LRESULT Dispatch(HWND window, const Message& message);

    HWND m_window = nullptr;
    bool m_ownsWindow = false;
    Call* m_call = nullptr;
    std::optional<com::ModuleLock> m_moduleLock;
};

} // namespace win
