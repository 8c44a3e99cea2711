#include "platform/window/TooltipRelay.h"

#include <commctrl.h>
#include <map>
#include <mutex>

namespace win {
namespace {

constexpr UINT LastRelayedMessage = WM_XBUTTONDBLCLK;

std::mutex ownersMutex;
std::map<HWND, HWND> ownerOfTooltip;

HWND FindTooltipFor(HWND window)
{
    const std::scoped_lock lock(ownersMutex);
    for (const auto& [tooltip, owner] : ownerOfTooltip) {
        if (IsChild(owner, window))
            return tooltip;
    }
    return nullptr;
}

// Answers true for a relayed message, so that the thread's other relays leave it alone.
bool Relay(MSG& message)
{
    if (message.message < WM_MOUSEMOVE || message.message > LastRelayedMessage)
        return false;
    const HWND tooltip = FindTooltipFor(message.hwnd);
    if (tooltip)
        SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    return tooltip != nullptr;
}

} // namespace

TooltipRelay::TooltipRelay() : m_hook(Relay) {}

bool RegisterTooltip(HWND owner, HWND tooltip)
{
    const std::scoped_lock lock(ownersMutex);
    return ownerOfTooltip.emplace(tooltip, owner).second;
}

bool UnregisterTooltip(HWND tooltip)
{
    const std::scoped_lock lock(ownersMutex);
    return ownerOfTooltip.erase(tooltip) > 0;
}

} // namespace win
