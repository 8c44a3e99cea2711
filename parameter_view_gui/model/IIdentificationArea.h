#pragma once

#include <windows.h>

#include <string>

namespace gui {

enum class ImageSide { Left, Right };

// The header of a page: three lines of text between two optional images.
class IIdentificationArea {
public:
    virtual ~IIdentificationArea() = default;

    virtual void SetLine1(const std::wstring& text) = 0;
    virtual void SetLine2(const std::wstring& text) = 0;
    virtual void SetLine3(const std::wstring& text) = 0;

    // The area keeps a copy, scaled down when it is too high. Without a picture nothing changes.
    virtual void SetImage(ImageSide side, HBITMAP bitmap) = 0;
    virtual void SetImageResource(ImageSide side, unsigned resourceId) = 0;
    virtual void SetImageFile(ImageSide side, const std::wstring& path) = 0;
};

} // namespace gui
