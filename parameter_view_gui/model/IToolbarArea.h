#pragma once

#include <windows.h>

#include <string>

namespace gui {

enum class ToolbarButtonType { Checked = 0, Unchecked = 1, Push = 2, Disabled = 3 };

struct ToolbarButton {
    int id;
    ToolbarButtonType type;
    std::wstring tooltip;
};

// The toolbar of a page. A click raises an action event with the button's id and state.
class IToolbarArea {
public:
    virtual ~IToolbarArea() = default;

    // Without a picture no button is added. Black is the transparent colour of a bitmap.
    virtual void AddIconButton(const ToolbarButton& button, HICON icon) = 0;
    virtual void AddResourceButton(const ToolbarButton& button, unsigned bitmapId) = 0;
    virtual void AddFileButton(const ToolbarButton& button, const std::wstring& bitmapPath) = 0;
    virtual void AddSeparator() = 0;

    virtual void RemoveButton(int id) = 0;
    virtual void EnableButton(int id, bool enable) = 0;
};

} // namespace gui
