#pragma once

#include <windows.h>

#include <commctrl.h>
#include <memory>
#include <type_traits>

namespace win {

struct ImageListDeleter {
    void operator()(HIMAGELIST images) const { ImageList_Destroy(images); }
};

// A tree or toolbar does not own the list that it is given.
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

inline ImageList MakeImageList(SIZE imageSize)
{
    constexpr int Step = 4;
    return ImageList(ImageList_Create(imageSize.cx, imageSize.cy, ILC_COLOR32 | ILC_MASK, Step, Step));
}

} // namespace win
