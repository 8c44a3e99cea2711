#pragma once

#include <windows.h>

#include <string>

namespace gui {

enum class ButtonSide { Left, Right };

// The row of push buttons, with room for a logo at its left end. A click raises an action event with the button's id.
class IActionArea {
public:
    static constexpr RECT StandardButton = {0, 0, 100, 28};

    virtual ~IActionArea() = default;

    // These answer false when the id is taken, or names no button.
    virtual bool AddButtonAt(int id, const std::wstring& text, ButtonSide side, const RECT& bounds) = 0;
    virtual bool RemoveButton(int id) = 0;
    virtual bool SetButtonText(int id, const std::wstring& text) = 0;
    bool AddButton(int id, const std::wstring& text, ButtonSide side)
    {
        return AddButtonAt(id, text, side, StandardButton);
    }

    virtual void RemoveAllButtons() = 0;
    virtual void EnableButton(int id, bool enable) = 0;
    virtual void EnableAllButtons(bool enable) = 0;

    // The colour of the bitmap's first pixel is left out. False when the file is no bitmap.
    virtual bool SetLogoImage(const std::wstring& path) = 0;
    virtual void SetLogoText(const std::wstring& text, const LOGFONTW& font, COLORREF colour) = 0;
};

} // namespace gui
