#pragma once

#include "parameter_view_gui/controls/FdtControlBase.h"
#include "platform/window/Properties.h"

namespace gui {

inline constexpr int NoAction = -1;

// A control without a value or a state: one window, whose text is the label.
class CFdtSingleWindowControl : public CFdtControlBase {
public:
    void SetLabel(const std::wstring& label) override { win::SetText(Hwnd(), label); }
    void Update(const xml::Node& controlData) override { ReadLabel(controlData); }

protected:
    static constexpr SIZE TextLineSize{400, 20};

    using CFdtControlBase::CFdtControlBase;

    // A derived class keeps the window, so that it goes before the font or the bitmap that it shows.
    virtual HWND Hwnd() const = 0;

    RECT InitialBounds() const { return {0, 0, ControlSize().cx, ControlSize().cy}; }

private:
    std::vector<HWND> Windows() const final { return {Hwnd()}; }
};

} // namespace gui
