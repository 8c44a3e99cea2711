/*
 * Creates the areas of a page and stacks them over its full width. The members are built in the
 * order of their declaration, which matters here: the window classes come first, and the splitter
 * must exist before the navigation that lives in it. Layout first shares out the height by
 * priority and then places the areas from the top down.
 */
#include "parameter_view_gui/areas/PageAreas.h"

#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"

#include <algorithm>

namespace gui {
namespace {

// Called from the initializer of the first member, so the tree and bar classes are registered
// before any area creates its window.
HWND WithCommonControls(HWND page)
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    return page;
}

} // namespace

PageAreas::PageAreas(HWND pageWindow, IUIController& controller, const ITextResource& texts)
    : page(WithCommonControls(pageWindow)), identification(page), toolbar(page, controller), splitter(page),
      navigation(splitter.Hwnd(), controller), actions(page, controller), status(page, texts)
{
    splitter.SetLeftPane(navigation.Hwnd());
    Layout();
}

void PageAreas::Layout()
{
    const RECT client = win::ClientRect(page);
    int rest = client.bottom;
    const auto take = [&rest](const auto& area) {
        // Tests the area's own style, because IsWindowVisible would also say no while the page is
        // still hidden.
        const int height = win::HasStyle(area.Hwnd(), WS_VISIBLE) ? std::min(rest, area.Height()) : 0;
        rest -= height;
        return height;
    };
    // The order of these calls is the priority. With 100 pixels and heights of 20, 30, 40 and 60,
    // the header gets the last 10 and the splitter none.
    const int statusHeight = take(status);
    const int toolbarHeight = take(toolbar);
    const int actionsHeight = take(actions);
    const int identificationHeight = take(identification);

    int top = 0;
    const auto place = [&](const win::Window& area, int height) {
        win::SetBounds(area.Hwnd(), win::RectAt(0, top, client.right, height));
        top += height;
    };
    place(identification, identificationHeight);
    place(toolbar, toolbarHeight);
    place(splitter, rest);
    place(actions, actionsHeight);
    place(status, statusHeight);
}

} // namespace gui
