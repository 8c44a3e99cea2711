#pragma once

#include "parameter_view_gui/views/ILayoutManager.h"
#include "platform/window/Window.h"

#include <vector>

namespace gui {

class CLayoutManagerBase : public ILayoutManager {
public:
    explicit CLayoutManagerBase(IApplicationViewLayout& view) : m_view(view) {}

    void AddItem(ILayoutItem& item) final { m_items.push_back(&item); }
    void Layout() final { m_view.SetScrollSize(PlaceItems()); }

protected:
    // Returns the extent of the content.
    virtual SIZE PlaceItems() = 0;

    const std::vector<ILayoutItem*>& Items() const { return m_items; }
    HWND ViewWindow() const { return m_view.GetHwnd(); }

private:
    IApplicationViewLayout& m_view;
    std::vector<ILayoutItem*> m_items;
};

// One item below the other, except that neighbours of one group stand side by side.
class CSingleColumnLayout final : public CLayoutManagerBase {
public:
    using CLayoutManagerBase::CLayoutManagerBase;

private:
    SIZE PlaceItems() override;
};

// Column 0 on the left and all others on the right. An item that starts a new row brings the two level.
class CDoubleColumnLayout final : public CLayoutManagerBase {
public:
    CDoubleColumnLayout(IApplicationViewLayout& view, bool verticalDivider)
        : CLayoutManagerBase(view), m_verticalDivider(verticalDivider)
    {}

private:
    SIZE PlaceItems() override;
    LONG LeftColumnWidth() const;
    void ShowDivider(const RECT& bounds);

    bool m_verticalDivider;
    win::Window m_divider;
};

// Leaves every item where the layout description put it.
class CDummyLayout final : public CLayoutManagerBase {
public:
    using CLayoutManagerBase::CLayoutManagerBase;

private:
    SIZE PlaceItems() override;
};

} // namespace gui
