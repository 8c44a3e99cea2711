#pragma once

#include "parameter_view_gui/model/IApplicationView.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/window/Window.h"

namespace gui {

struct ViewIdentity {
    unsigned viewId = 0;
    DWORD helpContextId = 0;
};

// What all views share: a child dialog that asks for help and reflects the notifications of its children.
class CViewDialog : public IApplicationView, protected win::Window {
public:
    unsigned GetViewId() const final { return m_viewId; }
    HWND GetHwnd() const override { return Hwnd(); }

protected:
    CViewDialog(int templateId, HWND parent, const ViewIdentity& identity, IUIContext& controller);

    std::optional<LRESULT> OnMessage(const win::Message& message) override;

    IUIContext& Controller() const { return m_controller; }

private:
    unsigned m_viewId;
    IUIContext& m_controller;
};

} // namespace gui
