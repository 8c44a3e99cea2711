/*
 * Builds a heading from a static text and a separator inside it, and fits the separator to the
 * text.
 */
#include "parameter_view_gui/controls/FdtCaptionControl.h"

#include "platform/window/Geometry.h"

#include <algorithm>

namespace gui {

void CFdtCaptionControl::CreateWindows()
{
    CreateChild(m_caption, {.className = WC_STATICW, .style = ChildStyle | SS_ENDELLIPSIS, .bounds = InitialBounds()});
    // Has to follow CreateChild, which sets the default font.
    win::SetFont(Hwnd(), m_boldFont.get());
    m_separator.Create(
        {.className = WC_STATICW, .parent = Hwnd(), .style = WS_CHILD | WS_VISIBLE, .bounds = InitialBounds()});
}

void CFdtCaptionControl::SetLabel(const std::wstring& label)
{
    CFdtSingleWindowControl::SetLabel(label);
    RECT rest = win::ClientRect(Hwnd());
    if (!label.empty())
        rest.left = std::min<LONG>(TextWidth(label + L' ', m_boldFont.get()), rest.right);
    win::SetBounds(m_separator.Hwnd(), rest);
}

} // namespace gui
