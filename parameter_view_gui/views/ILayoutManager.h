#pragma once

#include "parameter_view_gui/controls/ILayoutItem.h"

namespace gui {

// Places the controls of one view, and tells the view how large its content is.
class ILayoutManager {
public:
    virtual ~ILayoutManager() = default;

    // The item stays the caller's.
    virtual void AddItem(ILayoutItem& item) = 0;
    virtual void Layout() = 0;
};

// A view as its layout manager sees it.
class IApplicationViewLayout {
public:
    virtual HWND GetHwnd() const = 0;
    // Also scrolls back to the origin.
    virtual void SetScrollSize(SIZE size) = 0;

protected:
    ~IApplicationViewLayout() = default;
};

} // namespace gui
