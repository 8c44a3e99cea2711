/*
 * Declares a single-window control around one push button, which the base class enables and
 * disables through EnableInput. Its window comes from either Create or AttachWindow.
 */
#pragma once

#include "parameter_view_gui/controls/FdtSingleWindowControl.h"

namespace gui {

// A push button that raises an action.
class CFdtButtonControl final : public CFdtSingleWindowControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtButtonControl";

    CFdtButtonControl(int controlId, const ControlSite& site);

    std::wstring GetTypeName() const override { return TypeName; }
    void Update(const xml::Node& controlData) override;

    // In place of Create.
    void AttachWindow(HWND button);
    // The id is read at each click, so it may be set before or after the window exists.
    void SetActionId(int actionId) { m_actionId = actionId; }

private:
    HWND Hwnd() const override { return m_button.Hwnd(); }
    void CreateWindows() override;
    void EnableInput(bool enable) override { EnableWindow(Hwnd(), enable); }

    std::optional<LRESULT> OnButtonMessage(const win::Message& message);

    int m_actionId = NoAction;
    win::ChildWindow m_button{[this](const win::Message& message) { return OnButtonMessage(message); }};
};

} // namespace gui
