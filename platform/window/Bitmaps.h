#pragma once

#include "platform/window/Gdi.h"

#include <string>

namespace win {

// These make a DIB section, at the picture's own size unless one is given. Null when there is no such picture.
Bitmap LoadBitmapFile(const std::wstring& path, SIZE size = {});
Bitmap LoadBitmapResource(unsigned id, SIZE size = {});
Bitmap CopyBitmap(HBITMAP bitmap, SIZE size = {});

SIZE BitmapSize(HBITMAP bitmap);

// Shrinks a size that is too high, and keeps its proportions.
SIZE FitToHeight(SIZE size, int height);

} // namespace win
