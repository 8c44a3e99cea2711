#pragma once

#include "platform/window/ChildWindow.h"

#include <deque>
#include <functional>
#include <vector>

namespace gui {

// The radio buttons or check boxes of one control, by their position.
class CButtonColumn {
public:
    using ClickHandler = std::function<void(int position, bool checked)>;

    explicit CButtonColumn(ClickHandler onClick) : m_onClick(std::move(onClick)) {}

    // The caller creates its window.
    win::Window& Add();

    int Count() const { return static_cast<int>(m_buttons.size()); }
    std::vector<HWND> Windows() const;
    void SetChecked(int position, bool checked) const;

private:
    ClickHandler m_onClick;
    std::deque<win::ChildWindow> m_buttons;
};

} // namespace gui
