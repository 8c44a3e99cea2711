#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

namespace win {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A window does not own the font or bitmap that it is given: declare the owner ahead of the window.
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

// A stock object, which nobody deletes.
HFONT DefaultGuiFont();
Font CopyFont(HFONT font, LONG weight = FW_DONTCARE); // FW_DONTCARE keeps the weight

// The device context of a window's client area.
class ClientDc {
public:
    explicit ClientDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ClientDc(const ClientDc&) = delete;
    ClientDc& operator=(const ClientDc&) = delete;
    ~ClientDc() { ReleaseDC(m_window, m_dc); }

    operator HDC() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// The device context of a WM_PAINT.
class PaintDc {
public:
    explicit PaintDc(HWND window) : m_window(window) { BeginPaint(window, &m_paint); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(m_window, &m_paint); }

    operator HDC() const { return m_paint.hdc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};

// Keeps an object selected into a device context. Null selects nothing.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? SelectObject(dc, object) : nullptr) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection();

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Without a font, in the one that a fresh device context has.
SIZE TextExtent(HWND window, std::wstring_view text, HFONT font = nullptr);

} // namespace win
