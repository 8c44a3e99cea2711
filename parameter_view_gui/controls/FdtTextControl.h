#pragma once

#include "parameter_view_gui/controls/FdtValueControl.h"

namespace gui {

// An edit field. It validates with every key stroke, and reports a changed text on Enter or when it loses the focus.
class CFdtTextControl : public CFdtValueControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtTextControl";

    CFdtTextControl(int controlId, const ControlSite& site) : CFdtValueControl(controlId, site) {}

    std::wstring GetTypeName() const override { return TypeName; }
    // Throws nothing.
    void Update(const xml::Node& controlData) final;

    // In place of Create. Any of the windows may be null.
    void AttachWindows(HWND label, HWND icon, HWND edit, HWND unit);
    // Limits typing and cuts the text. A negative length is ignored.
    void SetStringLength(int length);
    // Whether Create widens the field for the longest text.
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }

protected:
    virtual DWORD ExtraEditStyle() const { return 0; }
    virtual bool AcceptsCharacter(wchar_t) const { return true; }

private:
    void CreateInputs() final;
    std::vector<HWND> Inputs() const final { return {m_edit.Hwnd()}; }
    void EnableInput(bool enable) final;
    void ReadControlData(const xml::Node& controlData) final;
    std::wstring TextToValidate() const final;

    std::optional<LRESULT> OnEditMessage(const win::Message& message);
    void ShowValue(const std::wstring& value);
    void ApplyStringLength();
    void CommitValue();

    std::optional<int> m_stringLength;
    bool m_autoSize = false;
    win::ChildWindow m_edit{[this](const win::Message& message) { return OnEditMessage(message); }};
};

} // namespace gui
