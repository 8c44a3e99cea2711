/*
 * Fills a drop-down list from the data set and raises an event when the user picks an entry. The
 * list and m_choices hold the same entries in the same order, so a position in one is valid in the
 * other. An update replaces the entries first and then selects by tag.
 */
#include "parameter_view_gui/controls/FdtComboBoxControl.h"

#include "platform/window/Geometry.h"
#include "platform/window/Reflection.h"

namespace gui {
namespace {

constexpr int DropDownLines = 7;
constexpr WPARAM SelectionField = static_cast<WPARAM>(-1);

} // namespace

void CFdtComboBoxControl::CreateInputs()
{
    CreateChild(m_comboBox, {.className = WC_COMBOBOXW,
                             .style = ChildStyle | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                             .extendedStyle = WS_EX_CLIENTEDGE,
                             .bounds = InputBounds()});
    CreateUnit();
}

void CFdtComboBoxControl::SetChoices(const CChoiceCollection& choices)
{
    m_choices = choices;
    SendMessageW(m_comboBox.Hwnd(), CB_RESETCONTENT, 0, 0);
    // The list has no sorting style, so each caption is appended and keeps the position it has in
    // m_choices.
    for (const CChoiceItem& item : m_choices.Items())
        SendMessageW(m_comboBox.Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.caption.c_str()));
}

void CFdtComboBoxControl::ReadControlData(const xml::Node& controlData)
{
    // Data without a ChoiceCollection keeps the present entries. Equal entries aren't filled in
    // again; the comparison ignores the selection.
    if (controlData.Select(L".//ChoiceCollection")) {
        if (const auto choices = CChoiceCollection::FromXml(controlData); choices.Differs(m_choices))
            SetChoices(choices);
    }
    ReadAvailable(controlData);
    const auto value = controlData.Attribute(L"value");
    // Comes after SetChoices, since resetting the content also clears the selection. An absent
    // value or an unknown tag passes -1, which empties the field. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so an update doesn't raise an event here.
    SendMessageW(m_comboBox.Hwnd(), CB_SETCURSEL,
                 value ? m_choices.SelectByTag(*value) : CChoiceCollection::NoSelection, 0);
    ReadSemanticError(controlData);
    ReadUnit(controlData);
    ReadLabelAndTooltip(controlData);
    ReadRefreshing(controlData);
    ReadEnabled(controlData);
    ReadVisible(controlData);
    ReadModified(controlData);
}

std::optional<LRESULT> CFdtComboBoxControl::OnComboBoxMessage(const win::Message& message)
{
    if (win::IsReflectedCommand(message, CBN_DROPDOWN))
        MakeRoomForList();
    else if (win::IsReflectedCommand(message, CBN_SELCHANGE) && !AreEventsBlocked())
        OnSelectionChanged();
    return std::nullopt;
}

// The height that a combo box is given is that of its opened list.
void CFdtComboBoxControl::MakeRoomForList() const
{
    const HWND comboBox = m_comboBox.Hwnd();
    const auto lineHeight = static_cast<int>(SendMessageW(comboBox, CB_GETITEMHEIGHT, SelectionField, 0));
    RECT bounds = win::BoundsInParent(comboBox);
    // With a field height of 16 the box gets 7 * 16 = 112 pixels, counted from its upper edge.
    bounds.bottom = bounds.top + DropDownLines * lineHeight;
    win::SetBounds(comboBox, bounds);
}

void CFdtComboBoxControl::OnSelectionChanged()
{
    // Without a selection this is -1, for which ItemAt gives an empty item.
    const auto position = static_cast<int>(SendMessageW(m_comboBox.Hwnd(), CB_GETCURSEL, 0, 0));
    CComboBoxSetEvent event(Source(), m_choices.ItemAt(position), position);
    Raise(event);
    RefreshState();
}

} // namespace gui
