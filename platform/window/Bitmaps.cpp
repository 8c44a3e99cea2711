/*
 * Loads, copies and measures bitmaps; file, resource and copy all end as DIB sections owned by the
 * returned Bitmap.
 */
#include "platform/window/Bitmaps.h"

#include "platform/com/Module.h"

namespace win {
namespace {

Bitmap Load(HMODULE module, const wchar_t* name, SIZE size, UINT flags)
{
    return Bitmap(
        static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, size.cx, size.cy, LR_CREATEDIBSECTION | flags)));
}

} // namespace

Bitmap LoadBitmapFile(const std::wstring& path, SIZE size)
{
    return Load(nullptr, path.c_str(), size, LR_LOADFROMFILE);
}

Bitmap LoadBitmapResource(unsigned id, SIZE size)
{
    // MAKEINTRESOURCEW keeps only 16 bits, so 65537 would otherwise load picture 1.
    return id <= MAXWORD ? Load(com::ModuleHandle(), MAKEINTRESOURCEW(id), size, 0) : nullptr;
}

Bitmap CopyBitmap(HBITMAP bitmap, SIZE size)
{
    return Bitmap(static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, size.cx, size.cy, LR_CREATEDIBSECTION)));
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP description{};
    GetObjectW(bitmap, sizeof description, &description);
    return {description.bmWidth, description.bmHeight};
}

SIZE FitToHeight(SIZE size, int height)
{
    // The second test keeps a zero height out of the division.
    if (size.cy <= height || size.cy <= 0)
        return size;
    // 400 by 300 fitted to 150 gives 200 by 150. The product is 64 bits wide, so it can't
    // overflow.
    return {static_cast<LONG>(LONGLONG{size.cx} * height / size.cy), height};
}

} // namespace win
