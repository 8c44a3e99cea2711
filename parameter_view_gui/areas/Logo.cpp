/*
 * Keeps either a bitmap or a text with its font, and draws it at a size worked out when it was
 * set. Draw prefers the bitmap, so SetText has to drop it, while SetImage can leave the old text
 * where it is.
 */
#include "parameter_view_gui/areas/Logo.h"

#include "platform/window/Bitmaps.h"
#include "platform/window/Geometry.h"

namespace gui {
namespace {

constexpr int TextOverhang = 3;

} // namespace

bool Logo::SetImage(const std::wstring& path, int height)
{
    win::Bitmap bitmap = win::LoadBitmapFile(path);
    if (!bitmap)
        return false;
    // Reached only after a successful load, so a bad path leaves the former logo intact. The
    // bitmap keeps its own size; DrawImage scales it to m_size.
    m_bitmap = std::move(bitmap);
    m_size = win::FitToHeight(win::BitmapSize(m_bitmap.get()), height);
    return true;
}

void Logo::SetText(const std::wstring& text, LOGFONTW font, COLORREF colour, int height)
{
    font.lfHeight = height;
    m_bitmap.reset();
    m_font.reset(CreateFontIndirectW(&font));
    m_text = text;
    m_textColour = colour;
    // The font must exist by now, as it is used for measuring. A text 80 pixels wide gives 83; an
    // empty one gives 0, which the action area takes as no logo.
    m_size = {text.empty() ? 0 : win::TextExtent(nullptr, text, m_font.get()).cx + TextOverhang, height};
}

void Logo::Draw(HDC dc, POINT origin) const
{
    if (m_bitmap) {
        DrawImage(dc, origin);
        return;
    }
    const win::Selection font(dc, m_font.get());
    SetTextColor(dc, m_textColour);
    SetBkMode(dc, TRANSPARENT);
    RECT bounds = win::RectAt(origin.x, origin.y, m_size.cx, m_size.cy);
    DrawTextW(dc, m_text.c_str(), -1, &bounds, DT_SINGLELINE | DT_NOPREFIX);
}

void Logo::DrawImage(HDC dc, POINT origin) const
{
    const std::unique_ptr<HDC__, decltype(&DeleteDC)> source(CreateCompatibleDC(dc), DeleteDC);
    // Declared after source and so destroyed before it, while the device context still exists.
    const win::Selection bitmap(source.get(), m_bitmap.get());
    const SIZE size = win::BitmapSize(m_bitmap.get());
    SetStretchBltMode(dc, HALFTONE);
    // The colour of the top left pixel counts as transparent, wherever it occurs in the bitmap.
    TransparentBlt(dc, origin.x, origin.y, m_size.cx, m_size.cy, source.get(), 0, 0, size.cx, size.cy,
                   GetPixel(source.get(), 0, 0));
}

} // namespace gui
