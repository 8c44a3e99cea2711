#pragma once

#include "parameter_view_gui/controls/FdtSingleWindowControl.h"

namespace gui {

// A read-only text.
class CFdtStaticTextControl final : public CFdtSingleWindowControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtStaticTextControl";

    CFdtStaticTextControl(int controlId, const ControlSite& site)
        : CFdtSingleWindowControl(controlId, site, TextLineSize)
    {}

    std::wstring GetTypeName() const override { return TypeName; }

private:
    HWND Hwnd() const override { return m_text.Hwnd(); }

    void CreateWindows() override
    {
        CreateChild(m_text, {.className = WC_STATICW, .style = ChildStyle, .bounds = InitialBounds()});
    }

    win::Window m_text;
};

} // namespace gui
