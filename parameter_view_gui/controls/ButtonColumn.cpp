/*
 * Keeps a control's buttons in order and reports each reflected click with the button's position
 * and check state.
 */
#include "parameter_view_gui/controls/ButtonColumn.h"

#include "platform/window/Reflection.h"

#include <windowsx.h>

namespace gui {

win::Window& CButtonColumn::Add()
{
    // The position is the count before insertion, so the first button is 0. The deque doesn't move
    // its elements as it grows, so references returned earlier stay valid.
    return m_buttons.emplace_back([this, position = Count()](const win::Message& message) -> std::optional<LRESULT> {
        if (!win::IsReflectedCommand(message, BN_CLICKED))
            return std::nullopt;
        m_onClick(position, Button_GetCheck(m_buttons[position].Hwnd()) == BST_CHECKED);
        return 0;
    });
}

std::vector<HWND> CButtonColumn::Windows() const
{
    std::vector<HWND> windows;
    for (const win::Window& button : m_buttons)
        windows.push_back(button.Hwnd());
    return windows;
}

void CButtonColumn::SetChecked(int position, bool checked) const
{
    Button_SetCheck(m_buttons[position].Hwnd(), checked ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace gui
