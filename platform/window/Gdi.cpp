#include "platform/window/Gdi.h"

namespace win {

HFONT DefaultGuiFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

Font CopyFont(HFONT font, LONG weight)
{
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    if (weight != FW_DONTCARE)
        description.lfWeight = weight;
    return Font(CreateFontIndirectW(&description));
}

Selection::~Selection()
{
    if (m_previous)
        SelectObject(m_dc, m_previous);
}

SIZE TextExtent(HWND window, std::wstring_view text, HFONT font)
{
    const ClientDc dc(window);
    const Selection selection(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent;
}

} // namespace win
