/*
 * Stands in for the control where no window is shown: Draw paints a grey box with a black edge,
 * and GetData hands out the same box as a metafile. Sizes come from m_extent and m_naturalExtent,
 * in hundredths of a millimetre. Only the content aspect has an extent or a drawing;
 * RequireContent throws for others, so it is called inside com::Guard or com::Return, which make a
 * result code of it.
 */
#include "platform/ole/Control.h"

namespace ole {
namespace {

void RequireContent(DWORD aspect)
{
    if (aspect != DVASPECT_CONTENT)
        com::Throw(DV_E_DVASPECT);
}

// What stands for the control where it has no window.
void DrawPlaceholder(HDC dc, const RECTL& bounds)
{
    // Restoring the saved state takes the stock pen and brush out again, so the caller's DC comes
    // back as it was.
    const int saved = SaveDC(dc);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    RestoreDC(dc, saved);
}

// The caller owns the result, both the global memory and the metafile inside it.
HGLOBAL PlaceholderPicture(const SIZEL& extent)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    if (!memory)
        com::Throw(STG_E_MEDIUMFULL);
    const HDC dc = CreateMetaFileW(nullptr);
    // The window extent matches the box drawn, so that whoever plays the metafile can scale it to
    // any rectangle.
    SetWindowExtEx(dc, extent.cx, extent.cy, nullptr);
    DrawPlaceholder(dc, {0, 0, extent.cx, extent.cy});
    *static_cast<METAFILEPICT*>(GlobalLock(memory)) = {MM_ANISOTROPIC, extent.cx, extent.cy, CloseMetaFile(dc)};
    GlobalUnlock(memory);
    return memory;
}

DWORD HitResult(DWORD aspect, bool hit)
{
    RequireContent(aspect);
    return hit ? HITRESULT_HIT : HITRESULT_OUTSIDE;
}

} // namespace

HRESULT Control::SetExtent(DWORD aspect, SIZEL* extent)
{
    if (!extent)
        return E_POINTER;
    return com::Guard([&] {
        RequireContent(aspect);
        // Shows in later queries and pictures; a live window is resized by SetObjectRects instead.
        m_extent = *extent;
    });
}

HRESULT Control::GetExtent(DWORD aspect, SIZEL* extent)
{
    return com::Return(extent, [&] {
        RequireContent(aspect);
        return m_extent;
    });
}

HRESULT Control::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* extent)
{
    return GetExtent(aspect, extent);
}

HRESULT Control::GetNaturalExtent(DWORD aspect, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, SIZEL* extent)
{
    return com::Return(extent, [&] {
        RequireContent(aspect);
        return m_naturalExtent;
    });
}

HRESULT Control::GetRect(DWORD aspect, RECTL* bounds)
{
    return com::Return(bounds, [&] {
        RequireContent(aspect);
        return RECTL{0, 0, m_extent.cx, m_extent.cy};
    });
}

HRESULT Control::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, const RECTL* bounds, const RECTL*,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (!bounds)
        return E_INVALIDARG;
    return com::Guard([&] {
        RequireContent(aspect);
        DrawPlaceholder(dc, *bounds);
    });
}

HRESULT Control::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours)
{
    return NotImplemented(colours);
}

HRESULT Control::SetAdvise(DWORD, DWORD, IAdviseSink* sink)
{
    m_viewSink = sink;
    return S_OK;
}

HRESULT Control::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink)
{
    if (aspects)
        *aspects = DVASPECT_CONTENT;
    if (flags)
        *flags = 0;
    if (sink)
        *sink = com::Ptr<IAdviseSink>(m_viewSink).Detach();
    return S_OK;
}

HRESULT Control::GetViewStatus(DWORD* status)
{
    return com::Return(status, [] { return VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE; });
}

HRESULT Control::QueryHitPoint(DWORD aspect, const RECT* bounds, POINT point, LONG, DWORD* hit)
{
    // Without bounds nothing is hit. PtInRect leaves out the right and bottom edges: in
    // (0,0,100,50) the point (99,49) is a hit and (100,10) is outside.
    return com::Return(hit, [&] { return HitResult(aspect, bounds && PtInRect(bounds, point)); });
}

HRESULT Control::QueryHitRect(DWORD aspect, const RECT* bounds, const RECT* area, LONG, DWORD* hit)
{
    RECT overlap{};
    return com::Return(hit, [&] { return HitResult(aspect, bounds && area && IntersectRect(&overlap, bounds, area)); });
}

HRESULT Control::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_POINTER;
    // tymed is a set of bits, so a caller that accepts other media as well still gets the
    // metafile.
    return format->cfFormat == CF_METAFILEPICT && (format->tymed & TYMED_MFPICT) ? S_OK : DV_E_FORMATETC;
}

HRESULT Control::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    return com::Return(medium, [&] {
        com::Check(QueryGetData(format));
        // The release interface stays null, which by OLE's rules leaves the receiver to free the
        // picture with ReleaseStgMedium.
        STGMEDIUM picture{.tymed = TYMED_MFPICT};
        picture.hMetaFilePict = PlaceholderPicture(m_extent);
        return picture;
    });
}

} // namespace ole
