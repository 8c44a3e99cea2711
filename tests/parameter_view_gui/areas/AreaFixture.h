#pragma once

#include "parameter_view_gui/text/IconCache.h"
#include "platform/window/ChildWindow.h"
#include "platform/window/Reflection.h"
#include "tests/support/Folders.h"
#include "tests/support/views/ViewFixture.h"

/// Loads the icons. The resource library does not lie beside the test program, so the system's search must find it.
class WithIcons {
protected:
    WithIcons()
    {
        std::filesystem::current_path(BuildFolder() / "bin");
        m_icons.emplace();
    }

private:
    std::optional<gui::IconCacheLease> m_icons;
};

/// A hidden parent for one area, which reflects notifications as a page does.
class AreaFixture : public testing::Test, private WithIcons {
protected:
    AreaFixture() { parent.Create({.style = WS_POPUP, .bounds = {0, 0, 800, 600}}); }

    const std::wstring picture = ProjectFolder() / "tests/support/views/Picture.bmp"; ///< 3 x 2 pixels
    RecordingContext page;
    win::ChildWindow parent{
        [this](const win::Message& message) { return win::ReflectToChild(parent.Hwnd(), message); }};
};
