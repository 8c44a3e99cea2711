/*
 * Holds captions and tags in document order and finds the selected entry by its tag.
 */
#include "parameter_view_gui/controls/ChoiceCollection.h"

#include "parameter_view_gui/text/XmlFunctions.h"

#include <algorithm>

namespace gui {

CChoiceCollection CChoiceCollection::FromXml(const xml::Node& element)
{
    CChoiceCollection choices;
    for (const xml::Node& choice : element.SelectAll(L".//Choice"))
        choices.Add({GetNodeText(choice, L"./@caption"), GetNodeText(choice, L"./@tag")});
    return choices;
}

int CChoiceCollection::Add(const CChoiceItem& item)
{
    m_items.push_back(item);
    return Count() - 1;
}

CChoiceItem CChoiceCollection::ItemAt(int position) const
{
    // NoSelection fails the range check too, so SelectedItem gives an empty item when nothing is
    // selected.
    return position >= 0 && position < Count() ? m_items[position] : CChoiceItem();
}

int CChoiceCollection::SelectByTag(const std::wstring& tag)
{
    const auto found = std::ranges::find(m_items, tag, &CChoiceItem::tag);
    // With the tags a, b, b, selecting b gives 1. An unknown tag drops the former selection.
    m_selectedIndex = found == m_items.end() ? NoSelection : static_cast<int>(found - m_items.begin());
    return m_selectedIndex;
}

} // namespace gui
