/*
 * Declares the strip with the logo and the buttons, which is a window and also the IActionArea
 * through which callers change it. The caller's button ids are kept apart from the child ids given
 * to Windows.
 */
#pragma once

#include "parameter_view_gui/areas/Logo.h"
#include "parameter_view_gui/model/IActionArea.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/window/Window.h"

#include <list>

namespace gui {

class CActionArea final : public win::Window, public IActionArea {
public:
    CActionArea(HWND parent, IUIContext& context);

    // Measured once, in the constructor; the logo's height is derived from it.
    int Height() const { return m_height; }

    bool AddButtonAt(int id, const std::wstring& text, ButtonSide side, const RECT& bounds) override;
    bool RemoveButton(int id) override;
    bool SetButtonText(int id, const std::wstring& text) override;
    void RemoveAllButtons() override { m_buttons.clear(); }
    void EnableButton(int id, bool enable) override;
    void EnableAllButtons(bool enable) override;
    bool SetLogoImage(const std::wstring& path) override;
    void SetLogoText(const std::wstring& text, const LOGFONTW& font, COLORREF colour) override;

private:
    struct Button {
        int id;
        ButtonSide side;
        std::unique_ptr<win::Window> window;
    };

    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void OnClick(HWND window);
    HWND FindButton(int id) const;
    void Layout();

    IUIContext& m_context;
    int m_height = 0;
    // In order of adding, which Layout keeps from left to right on either side.
    std::list<Button> m_buttons;
    // Raised before each use and not lowered on removal: the first button gets 12, the next 13.
    int m_lastChildId = IDCONTINUE; // past the ids that a dialog sends for Enter and Escape
    Logo m_logo;
};

} // namespace gui
