/*
 * Shows three lines of text between two optional pictures on a white background. The setters for
 * pictures differ only in the loader they hand to ShowImage, which scales the picture if needed,
 * gives it to a static control and calls Layout. Layout then fits the text lines into the width
 * that the pictures leave. The dialog template supplies the text controls and the height of the
 * area, so the dialog must exist before anything else is done.
 */
#include "parameter_view_gui/areas/IdentificationArea.h"

#include "parameter_view_gui/areas/AreaResources.h"
#include "platform/window/Bitmaps.h"
#include "platform/window/Geometry.h"

namespace gui {
namespace {

constexpr int Margin = 10;
constexpr int LineGap = 4;
constexpr COLORREF Background = RGB(255, 255, 255);
constexpr COLORREF TextColour = RGB(0, 0, 0);

HBRUSH BackgroundBrush()
{
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

} // namespace

CIdentificationArea::CIdentificationArea(HWND parent)
{
    CreateFromDialog(IDD_IDENTIFICATION_AREA, parent);
    m_height = win::Height(win::BoundsInParent(Hwnd()));
    // The template has no controls for the pictures, so they are created here, without a size;
    // Layout gives them one.
    for (Image* image : {&m_left, &m_right})
        image->window.Create({.className = L"STATIC", .parent = Hwnd(), .style = WS_CHILD | WS_VISIBLE | SS_BITMAP});
    Layout();
}

void CIdentificationArea::SetLine1(const std::wstring& text)
{
    SetDlgItemTextW(Hwnd(), IDC_LINE_1, text.c_str());
}

void CIdentificationArea::SetLine2(const std::wstring& text)
{
    SetDlgItemTextW(Hwnd(), IDC_LINE_2, text.c_str());
}

void CIdentificationArea::SetLine3(const std::wstring& text)
{
    SetDlgItemTextW(Hwnd(), IDC_LINE_3, text.c_str());
}

void CIdentificationArea::SetImage(ImageSide side, HBITMAP bitmap)
{
    // The lambda may capture by reference because ShowImage calls it before returning and does not
    // keep it.
    ShowImage(side, [&](SIZE size) { return win::CopyBitmap(bitmap, size); });
}

void CIdentificationArea::SetImageResource(ImageSide side, unsigned resourceId)
{
    ShowImage(side, [&](SIZE size) { return win::LoadBitmapResource(resourceId, size); });
}

void CIdentificationArea::SetImageFile(ImageSide side, const std::wstring& path)
{
    ShowImage(side, [&](SIZE size) { return win::LoadBitmapFile(path, size); });
}

std::optional<LRESULT> CIdentificationArea::OnMessage(const win::Message& message)
{
    const auto dc = reinterpret_cast<HDC>(message.wParam);
    switch (message.id) {
    case WM_SIZE: Layout(); return 0;
    case WM_ERASEBKGND: {
        const RECT client = win::ClientRect(Hwnd());
        FillRect(dc, &client, BackgroundBrush());
        return TRUE;
    }
    // The text's background colour and the returned brush must match, or the text would stand on
    // patches of another colour. The brush is a stock object, so nobody has to delete it.
    case WM_CTLCOLORSTATIC:
        SetBkColor(dc, Background);
        SetTextColor(dc, TextColour);
        return reinterpret_cast<LRESULT>(BackgroundBrush());
    default: return std::nullopt;
    }
}

void CIdentificationArea::ShowImage(ImageSide side, const std::function<win::Bitmap(SIZE)>& load)
{
    // The first load, with an empty size, serves to learn the bitmap's height. In an area 60
    // pixels high the limit is 40: a bitmap 100 high is loaded again at the size from FitToHeight,
    // one 30 high stays as it is.
    win::Bitmap bitmap = load({});
    if (const SIZE size = win::BitmapSize(bitmap.get()); size.cy > m_height - 2 * Margin)
        bitmap = load(win::FitToHeight(size, m_height - 2 * Margin));
    // A failed load leaves the former picture in place.
    if (!bitmap)
        return;
    Image& image = side == ImageSide::Left ? m_left : m_right;
    // The control must get the new bitmap before the assignment below lets go of the old one,
    // which it is still showing.
    SendMessageW(image.window.Hwnd(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
    image.bitmap = std::move(bitmap);
    Layout();
}

void CIdentificationArea::Layout()
{
    const int width = win::Width(win::ClientRect(Hwnd()));
    const SIZE left = win::BitmapSize(m_left.bitmap.get());
    const SIZE right = win::BitmapSize(m_right.bitmap.get());
    win::SetBounds(m_left.window.Hwnd(), win::RectAt(Margin, Margin, left.cx, left.cy));
    win::SetBounds(m_right.window.Hwnd(), win::RectAt(width - right.cx - Margin, Margin, right.cx, right.cy));

    const int lineHeight = win::Height(win::BoundsInParent(GetDlgItem(Hwnd(), IDC_LINE_1)));
    int top = Margin;
    for (const int line : {IDC_LINE_1, IDC_LINE_2, IDC_LINE_3}) {
        const RECT bounds = {left.cx + 2 * Margin, top, width - right.cx - 2 * Margin, top + lineHeight};
        win::SetBounds(GetDlgItem(Hwnd(), line), bounds);
        top += lineHeight + LineGap;
    }
}

} // namespace gui
