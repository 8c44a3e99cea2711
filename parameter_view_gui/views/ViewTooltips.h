#pragma once

#include "platform/window/Window.h"

#include <commctrl.h>

namespace gui {

// The tooltips of one view's controls.
class CViewTooltips {
public:
    explicit CViewTooltips(HWND view);
    CViewTooltips(const CViewTooltips&) = delete;
    CViewTooltips& operator=(const CViewTooltips&) = delete;
    ~CViewTooltips() { Deactivate(); }

    // Replaces the one that the window has. Both ignore a window that doesn't exist.
    void Add(HWND control, std::wstring text);
    void Remove(HWND control);

    // They appear only while they get the view's mouse messages.
    bool IsActive() const { return m_relayedTo != nullptr; }
    void Activate();
    void Deactivate();

private:
    TTTOOLINFOW ToolOf(HWND control) const;

    HWND m_view;
    UINT m_toolSize;
    HWND m_relayedTo = nullptr; // the tooltip window goes with the frame's, which may be before the view's end
    win::Window m_window;
};

} // namespace gui
