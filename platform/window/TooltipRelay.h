#pragma once

#include "platform/window/MessageHook.h"

namespace win {

// A frame's message loop relays no mouse messages to our tooltips. While one of these lives, its thread does.
class TooltipRelay {
public:
    TooltipRelay();

private:
    MessageHook m_hook;
};

// The tooltip control gets the mouse messages of the owner's descendants. False when it is registered already.
bool RegisterTooltip(HWND owner, HWND tooltip);
bool UnregisterTooltip(HWND tooltip);

} // namespace win
