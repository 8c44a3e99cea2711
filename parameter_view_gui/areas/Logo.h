#pragma once

#include "platform/window/Gdi.h"

#include <string>

namespace gui {

// A bitmap or a line of text, no higher than a given height. Empty at first.
class Logo {
public:
    bool SetImage(const std::wstring& path, int height);
    void SetText(const std::wstring& text, LOGFONTW font, COLORREF colour, int height);

    int Width() const { return m_size.cx; }
    void Draw(HDC dc, POINT origin) const;

private:
    void DrawImage(HDC dc, POINT origin) const;

    win::Bitmap m_bitmap;
    win::Font m_font;
    std::wstring m_text;
    COLORREF m_textColour = 0;
    SIZE m_size = {};
};

} // namespace gui
