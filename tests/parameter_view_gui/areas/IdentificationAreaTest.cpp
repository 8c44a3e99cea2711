/*
 * Checks that the text lines give way to the images at both ends, by the edges of one line in an
 * area 800 pixels wide.
 */
#include "parameter_view_gui/areas/IdentificationArea.h"

#include "parameter_view_gui/areas/AreaResources.h"
#include "platform/window/Geometry.h"
#include "tests/parameter_view_gui/areas/AreaFixture.h"

namespace gui {
namespace {

using IdentificationArea = AreaFixture;

TEST_F(IdentificationArea, TheLinesTakeWhatTheImagesLeaveAndAHighImageShrinks)
{
    CIdentificationArea area(parent.Hwnd());
    win::SetBounds(area.Hwnd(), {0, 0, 800, area.Height()});
    const auto lineEdges = [&] {
        const RECT line = win::BoundsInParent(GetDlgItem(area.Hwnd(), IDC_LINE_3));
        return std::pair(line.left, line.right);
    };
    EXPECT_EQ(lineEdges(), std::pair(20L, 780L));

    const win::Bitmap twiceTooHigh(CreateBitmap(100, 2 * (area.Height() - 20), 1, 1, nullptr));
    area.SetImage(ImageSide::Left, twiceTooHigh.get());
    area.SetImageFile(ImageSide::Right, picture);
    area.SetImage(ImageSide::Left, nullptr);
    area.SetImageResource(ImageSide::Right, 999);
    // The left image is halved to 50 pixels, and 20 + 50 = 70; the picture takes 3, and 780 - 3 =
    // 777. Neither the null bitmap nor the resource 999 replaces the image that is there.
    EXPECT_EQ(lineEdges(), std::pair(70L, 777L));
}

} // namespace
} // namespace gui
