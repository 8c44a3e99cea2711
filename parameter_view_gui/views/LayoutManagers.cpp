#include "parameter_view_gui/views/LayoutManagers.h"

#include "platform/window/Geometry.h"

#include <algorithm>
#include <commctrl.h>

namespace gui {
namespace {

constexpr LONG Margin = 8;
constexpr LONG Gap = 8;
// Both are measured from the width of the left column, not from its right edge.
constexpr LONG RightColumnOffset = 40;
constexpr LONG DividerOffset = 24;

void Extend(SIZE& extent, LONG right, LONG bottom)
{
    extent = {std::max(extent.cx, right), std::max(extent.cy, bottom)};
}

} // namespace

SIZE CSingleColumnLayout::PlaceItems()
{
    SIZE extent{Margin, Margin};
    RECT row{};
    int rowGroup = 0;
    for (ILayoutItem* item : Items()) {
        const bool joinsRow = rowGroup != 0 && item->GetGroupType() == rowGroup;
        if (joinsRow)
            item->MoveTo(row.right + Gap, row.top);
        else
            item->MoveTo(Margin, row.bottom + Gap);

        const POINT position = item->GetPosition();
        const SIZE size = item->GetSize();
        row = win::RectAt(position.x, position.y, size.cx, std::max(size.cy, joinsRow ? win::Height(row) : 0));
        rowGroup = item->GetGroupType();
        Extend(extent, row.right, row.bottom);
    }
    return extent;
}

SIZE CDoubleColumnLayout::PlaceItems()
{
    const LONG leftWidth = LeftColumnWidth();
    const LONG rightX = leftWidth + RightColumnOffset;
    SIZE extent{Margin, Margin};
    LONG leftY = Margin;
    LONG rightY = Margin;
    for (ILayoutItem* item : Items()) {
        if (item->GetNewRow())
            leftY = rightY = std::max(leftY, rightY);
        const bool isLeft = item->GetColumn() == 0;
        LONG& y = isLeft ? leftY : rightY;
        item->MoveTo(isLeft ? Margin : rightX, y);

        const SIZE size = item->GetSize();
        y += size.cy + Gap;
        Extend(extent, rightX + size.cx, y);
    }
    if (m_verticalDivider)
        ShowDivider(win::RectAt(leftWidth + DividerOffset, Margin, 1, extent.cy - Margin));
    return extent;
}

LONG CDoubleColumnLayout::LeftColumnWidth() const
{
    LONG width = 0;
    for (const ILayoutItem* item : Items()) {
        if (item->GetColumn() == 0)
            width = std::max(width, item->GetSize().cx);
    }
    return width;
}

void CDoubleColumnLayout::ShowDivider(const RECT& bounds)
{
    m_divider.Destroy();
    m_divider.Create({.className = WC_STATICW,
                      .parent = ViewWindow(),
                      .style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_ETCHEDVERT,
                      .bounds = bounds});
}

SIZE CDummyLayout::PlaceItems()
{
    SIZE extent{};
    for (const ILayoutItem* item : Items()) {
        const POINT position = item->GetPosition();
        const SIZE size = item->GetSize();
        Extend(extent, position.x + size.cx, position.y + size.cy);
    }
    return extent;
}

} // namespace gui
