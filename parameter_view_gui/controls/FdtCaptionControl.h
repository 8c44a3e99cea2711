/*
 * Declares a heading made of two windows: the caption, which is the control's main window, and the
 * separator as its child. SetLabel is overridden because a new text also moves the separator.
 */
#pragma once

#include "parameter_view_gui/controls/FdtSingleWindowControl.h"
#include "parameter_view_gui/controls/Separator.h"
#include "platform/window/Gdi.h"

namespace gui {

// A bold heading, followed by an etched line up to its right edge.
class CFdtCaptionControl final : public CFdtSingleWindowControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtCaptionControl";

    CFdtCaptionControl(int controlId, const ControlSite& site) : CFdtSingleWindowControl(controlId, site, TextLineSize)
    {}

    std::wstring GetTypeName() const override { return TypeName; }
    void SetLabel(const std::wstring& label) override;

private:
    HWND Hwnd() const override { return m_caption.Hwnd(); }
    void CreateWindows() override;

    // Declared before the windows, so that the font object outlives both window objects.
    win::Font m_boldFont = win::CopyFont(win::DefaultGuiFont(), FW_BOLD);
    win::Window m_caption;
    CSeparator m_separator;
};

} // namespace gui
