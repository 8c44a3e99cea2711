#include "parameter_view_gui/views/ViewDialog.h"

#include "platform/window/Gdi.h"
#include "platform/window/Properties.h"
#include "platform/window/Reflection.h"

namespace gui {

CViewDialog::CViewDialog(int templateId, HWND parent, const ViewIdentity& identity, IUIContext& controller)
    : m_viewId(identity.viewId), m_controller(controller)
{
    CreateFromDialog(templateId, parent);
    SetWindowContextHelpId(Hwnd(), identity.helpContextId);
    win::SetFont(Hwnd(), win::DefaultGuiFont());
}

std::optional<LRESULT> CViewDialog::OnMessage(const win::Message& message)
{
    if (message.id != WM_HELP)
        return win::ReflectToChild(Hwnd(), message);
    const auto* request = reinterpret_cast<const HELPINFO*>(message.lParam);
    m_controller.ShowHelp(static_cast<int>(m_viewId), request ? static_cast<DWORD>(request->dwContextId) : 0);
    return TRUE;
}

} // namespace gui
