/*
 * Runs a push button that is either created in the view or taken over from an existing window. The
 * data set supplies its tooltip, enabled state and label, and a reflected click raises the action
 * with the control's tag.
 */
#include "parameter_view_gui/controls/FdtButtonControl.h"

#include "platform/window/Reflection.h"

namespace gui {
namespace {

constexpr SIZE ButtonSize{150, 28};

} // namespace

CFdtButtonControl::CFdtButtonControl(int controlId, const ControlSite& site)
    : CFdtSingleWindowControl(controlId, site, ButtonSize)
{}

void CFdtButtonControl::CreateWindows()
{
    CreateChild(m_button,
                {.className = WC_BUTTONW, .style = ChildStyle | WS_TABSTOP | BS_PUSHBUTTON, .bounds = InitialBounds()});
}

void CFdtButtonControl::AttachWindow(HWND button)
{
    m_button.Subclass(button);
    // From here on Create makes no window, and DestroyWindows leaves this one alone.
    MarkAttached();
}

void CFdtButtonControl::Update(const xml::Node& controlData)
{
    ReadTooltip(controlData, Hwnd());
    ReadEnabled(controlData);
    ReadLabel(controlData);
}

std::optional<LRESULT> CFdtButtonControl::OnButtonMessage(const win::Message& message)
{
    if (!win::IsReflectedCommand(message, BN_CLICKED))
        return std::nullopt;
    RaiseAction(m_actionId, GetTag());
    return 0;
}

} // namespace gui
