#pragma once

#include "platform/window/MessageHook.h"

#include <array>

namespace win {

// A frame's message loop passes no keys to our dialogs. While this lives, each pane has a dialog's keyboard handling,
// and Tab goes on from the end of one pane to the next.
class PaneTabHook {
public:
    static constexpr size_t SlotCount = 5;

    PaneTabHook();

    // The slots are in tab order; null empties one.
    void SetPane(size_t slot, HWND pane) { m_panes.at(slot) = pane; }

private:
    std::array<HWND, SlotCount> m_panes{};
    MessageHook m_hook;
};

} // namespace win
