#pragma once

#include <windows.h>

namespace gui {

// What a layout manager measures and places. Positions are in the client coordinates of the view's window.
class ILayoutItem {
public:
    virtual ~ILayoutItem() = default;

    // Of the box around all that the item shows.
    virtual SIZE GetSize() const = 0;
    virtual POINT GetPosition() const = 0;
    virtual void MoveTo(int x, int y) = 0;

    // Neighbours of one group type other than 0 share a row.
    int GetGroupType() const { return m_groupType; }
    void SetGroupType(int groupType) { m_groupType = groupType; }
    bool GetNewRow() const { return m_newRow; }
    void SetNewRow(bool newRow) { m_newRow = newRow; }
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }

private:
    int m_groupType = 0;
    bool m_newRow = true;
    int m_column = 0;
};

} // namespace gui
