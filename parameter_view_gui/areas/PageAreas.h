#pragma once

#include "parameter_view_gui/areas/ActionArea.h"
#include "parameter_view_gui/areas/IdentificationArea.h"
#include "parameter_view_gui/areas/NavigationArea.h"
#include "parameter_view_gui/areas/StatusArea.h"
#include "parameter_view_gui/areas/ToolbarArea.h"
#include "platform/window/Splitter.h"

namespace gui {

// The child windows of a page, from top to bottom. The splitter's right pane is for the current view.
struct PageAreas {
    PageAreas(HWND pageWindow, IUIController& controller, const ITextResource& texts);

    // When the page is too low, the status bar is served first, then the toolbar, the buttons and the header.
    void Layout();

    HWND page;
    IconCacheLease icons;
    CIdentificationArea identification;
    CToolbarArea toolbar;
    win::Splitter splitter;
    CNavigationArea navigation;
    CActionArea actions;
    CStatusArea status;
};

} // namespace gui
