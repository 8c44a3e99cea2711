#include "parameter_view_gui/views/ViewTooltips.h"

#include "parameter_view_gui/text/Environment.h"
#include "parameter_view_gui/text/Strings.h"
#include "parameter_view_gui/text/ValueConversions.h"
#include "platform/com/Error.h"
#include "platform/window/TooltipRelay.h"

#include <shlwapi.h>
#include <utility>

namespace gui {
namespace {

constexpr int MaximumWidth = 300;
constexpr DWORD FirstLibraryWithFullToolInfo = 6;
constexpr uint32_t FirstBrowserWithBalloons = 5;

// An older library refuses a record with fields that it doesn't know.
UINT AcceptedToolSize()
{
    const FARPROC address = GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "DllGetVersion");
    const auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(address));
    DLLVERSIONINFO version{.cbSize = sizeof version};
    const bool isNew =
        getVersion && SUCCEEDED(getVersion(&version)) && version.dwMajorVersion >= FirstLibraryWithFullToolInfo;
    return isNew ? sizeof(TTTOOLINFOW) : TTTOOLINFOW_V2_SIZE;
}

// A major version that is no whole number counts as 0.
bool AreBalloonsSupported()
{
    const std::wstring version =
        ReadRegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Internet Explorer", L"Version");
    uint32_t major = 0;
    com::Guard([&] { major = TextToULong(TextBefore(version, L".")); });
    return major >= FirstBrowserWithBalloons;
}

} // namespace

CViewTooltips::CViewTooltips(HWND view) : m_view(view), m_toolSize(AcceptedToolSize())
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    const DWORD shape = AreBalloonsSupported() ? TTS_BALLOON : 0;
    m_window.Create({.className = TOOLTIPS_CLASSW, .parent = view, .style = WS_POPUP | shape});
    SendMessageW(m_window.Hwnd(), TTM_SETMAXTIPWIDTH, 0, MaximumWidth);
    SendMessageW(m_window.Hwnd(), TTM_ACTIVATE, TRUE, 0);
}

void CViewTooltips::Add(HWND control, std::wstring text)
{
    if (!IsWindow(control))
        return;
    Remove(control);
    TTTOOLINFOW tool = ToolOf(control);
    tool.lpszText = text.data();
    SendMessageW(m_window.Hwnd(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CViewTooltips::Remove(HWND control)
{
    TTTOOLINFOW tool = ToolOf(control);
    SendMessageW(m_window.Hwnd(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CViewTooltips::Activate()
{
    if (!IsActive() && win::RegisterTooltip(m_view, m_window.Hwnd()))
        m_relayedTo = m_window.Hwnd();
}

void CViewTooltips::Deactivate()
{
    if (IsActive())
        win::UnregisterTooltip(std::exchange(m_relayedTo, nullptr));
}

TTTOOLINFOW CViewTooltips::ToolOf(HWND control) const
{
    return {.cbSize = m_toolSize,
            .uFlags = TTF_IDISHWND,
            .hwnd = GetParent(control),
            .uId = reinterpret_cast<UINT_PTR>(control),
            .hinst = com::ModuleHandle()};
}

} // namespace gui
