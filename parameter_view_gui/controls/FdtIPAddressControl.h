#pragma once

#include "parameter_view_gui/controls/FdtValueControl.h"

#include <deque>

namespace gui {

// An IPv4 address in four fields. It reports a changed address, as dotted text, when the focus leaves all of them.
class CFdtIPAddressControl final : public CFdtValueControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtIPAddressControl";

    CFdtIPAddressControl(int controlId, const ControlSite& site);

    std::wstring GetTypeName() const override { return TypeName; }

    // In place of Create. Nothing can be pasted into the fields of an attached control.
    void AttachWindows(HWND label, HWND icon, HWND address);

    // An empty field counts as 0, and a text that is no address is shown as 0.0.0.0.
    std::wstring GetAddressText() const;
    void SetAddressText(const std::wstring& text);

private:
    void CreateInputs() override;
    std::vector<HWND> Inputs() const override { return {m_address.Hwnd()}; }
    void ReadControlData(const xml::Node& controlData) override;

    std::optional<LRESULT> OnAddressMessage(const win::Message& message);
    void TakeAddress();

    std::wstring m_storedValue; // as last received or reported
    win::ChildWindow m_address{[this](const win::Message& message) { return OnAddressMessage(message); }};
    std::deque<win::ChildWindow> m_attachedFields;
};

} // namespace gui
