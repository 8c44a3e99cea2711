#pragma once

#include "parameter_view_gui/model/ChoiceItem.h"
#include "platform/xml/Node.h"

#include <vector>

namespace gui {

// The entries of a combo box or an option control, and which of them is selected.
class CChoiceCollection {
public:
    static constexpr int NoSelection = -1;

    // Takes every Choice below the element, however deep.
    static CChoiceCollection FromXml(const xml::Node& element);

    // Returns the item's position.
    int Add(const CChoiceItem& item);
    void Clear() { m_items.clear(); }

    int Count() const { return static_cast<int>(m_items.size()); }
    const std::vector<CChoiceItem>& Items() const { return m_items; }
    // An empty item where there is none.
    CChoiceItem ItemAt(int position) const;

    // Selects the first item with the tag, or nothing, and returns the new index.
    int SelectByTag(const std::wstring& tag);
    int SelectedIndex() const { return m_selectedIndex; }
    CChoiceItem SelectedItem() const { return ItemAt(m_selectedIndex); }

    // Whatever is selected.
    bool IsEqual(const CChoiceCollection& other) const { return m_items == other.m_items; }
    bool Differs(const CChoiceCollection& other) const { return !IsEqual(other); }

private:
    std::vector<CChoiceItem> m_items;
    int m_selectedIndex = NoSelection;
};

} // namespace gui
