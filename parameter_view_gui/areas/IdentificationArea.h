/*
 * Declares the header area, a window that callers fill through IIdentificationArea with three text
 * lines and a picture on either side.
 */
#pragma once

#include "parameter_view_gui/model/IIdentificationArea.h"
#include "platform/window/Gdi.h"
#include "platform/window/Window.h"

#include <functional>

namespace gui {

class CIdentificationArea final : public win::Window, public IIdentificationArea {
public:
    explicit CIdentificationArea(HWND parent);

    int Height() const { return m_height; }

    void SetLine1(const std::wstring& text) override;
    void SetLine2(const std::wstring& text) override;
    void SetLine3(const std::wstring& text) override;
    void SetImage(ImageSide side, HBITMAP bitmap) override;
    void SetImageResource(ImageSide side, unsigned resourceId) override;
    void SetImageFile(ImageSide side, const std::wstring& path) override;

private:
    // Members are destroyed in reverse order, so the window goes before the bitmap it displays.
    struct Image {
        win::Bitmap bitmap;
        win::Window window;
    };

    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    // Calls load once, or twice if the bitmap is too high, the second time with the size wanted.
    void ShowImage(ImageSide side, const std::function<win::Bitmap(SIZE)>& load);
    void Layout();

    // Taken from the dialog in the constructor; it also limits the height of the pictures.
    int m_height = 0;
    Image m_left;
    Image m_right;
};

} // namespace gui
