/*
 * Tests the button, caption and image controls, each built from a layout text and then changed by
 * control data. Buttons and images with an action are clicked, and the page's events show what
 * they raised. Images are judged by their place and size, written as left,top widthxheight,
 * including cases where loading fails.
 */
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "tests/support/Folders.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

using testing::ElementsAre;

using SingleWindowControls = ViewFixture;

TEST_F(SingleWindowControls, AButtonRaisesItsActionWithItsTag)
{
    Build(L"<FdtButtonControl tag='t' label='Go' actionId='10' tooltip='Tip' enabled='0'/><FdtButtonControl/>");
    EXPECT_FALSE(IsWindowEnabled(First(L"Button")));
    EXPECT_EQ(TooltipOf(First(L"Button")), L"Tip");

    // Data without an enabled attribute enable the button again, although its layout had disabled
    // it.
    Feed(L"label='Stop'");
    EXPECT_TRUE(IsWindowEnabled(First(L"Button")));
    EXPECT_EQ(win::GetText(First(L"Button")), L"Stop");
    std::ranges::for_each(All(L"Button"), Click);
    // The second button has neither action nor tag and still raises an event, with -1 and an empty
    // tag.
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"action 10 [t]", L"action -1 []"));
}

TEST_F(SingleWindowControls, TheLineOfACaptionFillsWhatItsTextLeaves)
{
    Build(L"<FdtCaptionControl tag='t'/>");
    const auto lineAfter = [&](const std::wstring& label) {
        Feed(L"label='" + label + L"'");
        // The line is a child window of the label.
        return win::BoundsInParent(GetWindow(Label(), GW_CHILD));
    };

    EXPECT_GT(lineAfter(L"Two words").left, lineAfter(L"Two").left);
    EXPECT_EQ(lineAfter(L"Two").right, 400);
    EXPECT_EQ(lineAfter(L"").left, 0);
    // A text wider than the control leaves a line of width 0, not a negative one.
    EXPECT_EQ(win::Width(lineAfter(std::wstring(500, L'W'))), 0);
}

// The file and the resource are the same picture of 3 x 2 pixels.
class ImageControl : public ViewFixture {
protected:
    const std::filesystem::path file = ProjectFolder() / "tests/support/views/Picture.bmp";
};

TEST_F(ImageControl, ComesFromAFileOrAResourceInItsOwnOrTheGivenSize)
{
    // A path takes precedence over a resource number, and one with a leading backslash starts from
    // the tests folder of the build. The height alone changes nothing: the size is replaced when
    // both width and height are given.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"imagePath='" + file.wstring() + L"' resourceId='9'", L"8,8 3x2"},
        {L"imagePath='\\" + file.lexically_relative(BuildFolder() / "tests").wstring() + L"' width='30' height='40'",
         L"8,8 30x40"},
        {L"resourceId='113' height='40'", L"8,8 3x2"},
        {L"resourceId='113' width='30' height='40'", L"8,8 30x40"}};
    for (const auto& [attributes, place] : cases) {
        Build(L"<FdtImageControl " + attributes + L"/>");
        EXPECT_EQ(PlaceOf(Label()), place) << testing::PrintToString(attributes);
    }
}

TEST_F(ImageControl, WithoutABitmapThereIsNoControl)
{
    // 65649 is 65536 + 113, so a number cut to 16 bits would wrongly find picture 113.
    for (const std::wstring attributes :
         {L"", L"imagePath='missing.bmp'", L"resourceId='65649'", L"resourceId='113' width='20000' height='20000'"}) {
        Build(L"<FdtImageControl " + attributes + L"/>");
        EXPECT_EQ(view->GetControlList().find(L"<Control"), std::wstring::npos);
    }
}

TEST_F(ImageControl, AFailedUpdateKeepsThePicture)
{
    Build(L"<FdtImageControl tag='t' resourceId='113'/>");
    // A size other than the picture's own 3x2 shows that a failed update keeps the last size as
    // well.
    Feed(L"resourceId='113' width='6' height='4'");
    for (const wchar_t* attributes :
         {L"", L"resourceId='9'", L"resourceId='113' width='x'", L"imagePath='missing.bmp'"}) {
        Feed(attributes);
        EXPECT_EQ(PlaceOf(Label()), L"8,8 6x4");
        // A handle to a deleted bitmap would have no object type, so this shows that the label
        // still holds a living one.
        EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(SendMessageW(Label(), STM_GETIMAGE, IMAGE_BITMAP, 0))),
                  DWORD{OBJ_BITMAP});
    }
}

TEST_F(ImageControl, OnlyOneWithAnActionAnswersAClick)
{
    // Action 0 counts as an action, while a missing actionId makes the picture ignore clicks. The
    // tag isn't passed on: the event has empty brackets.
    Build(L"<FdtImageControl resourceId='113'/><FdtImageControl resourceId='113' tag='t' actionId='0'/>");
    for (const HWND picture : All(L"Static"))
        SendMessageW(picture, WM_LBUTTONUP, 0, 0);
    EXPECT_THAT(page.TakeEvents(), ElementsAre(L"action 0 []"));
}

} // namespace
} // namespace gui
