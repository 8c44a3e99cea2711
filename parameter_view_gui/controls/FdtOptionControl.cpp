#include "parameter_view_gui/controls/FdtOptionControl.h"

namespace gui {
namespace {

constexpr int ButtonWidth = 160;

} // namespace

CFdtOptionControl::CFdtOptionControl(int controlId, const ControlSite& site)
    : CFdtValueControl(controlId, site, {ButtonWidth, ButtonHeight})
{}

void CFdtOptionControl::SetChoices(const CChoiceCollection& choices)
{
    m_choices = choices;
    if (m_choices.SelectedIndex() == CChoiceCollection::NoSelection)
        m_choices.SelectByTag(m_choices.ItemAt(0).tag);
}

void CFdtOptionControl::CreateInputs()
{
    for (int row = 0; row < m_choices.Count(); ++row) {
        const DWORD startOfGroup = row == 0 ? WS_GROUP | WS_TABSTOP : 0;
        CreateChild(m_buttons.Add(), {.className = WC_BUTTONW,
                                      .style = ChildStyle | BS_AUTORADIOBUTTON | startOfGroup,
                                      .bounds = InputBounds(row),
                                      .text = m_choices.ItemAt(row).caption});
    }
    ShowSelection();
}

// An option control never shows the refreshing state.
void CFdtOptionControl::ReadControlData(const xml::Node& controlData)
{
    ReadLabelAndTooltip(controlData);
    ReadAvailable(controlData);
    ReadSemanticError(controlData);
    ReadModified(controlData);
    m_choices.SelectByTag(controlData.Attribute(L"value").value_or(m_choices.ItemAt(0).tag));
    ShowSelection();
    ReadEnabled(controlData);
}

void CFdtOptionControl::ShowSelection() const
{
    const std::wstring selectedTag = m_choices.SelectedItem().tag;
    for (int position = 0; position < m_buttons.Count(); ++position)
        m_buttons.SetChecked(position, m_choices.ItemAt(position).tag == selectedTag);
}

void CFdtOptionControl::OnClick(int position, bool checked)
{
    const std::wstring tag = m_choices.ItemAt(position).tag;
    if (!checked || tag == m_choices.SelectedItem().tag)
        return;
    m_choices.SelectByTag(tag);
    COptionSetEvent event(Source(), m_choices.SelectedItem());
    Raise(event);
    RefreshState();
}

} // namespace gui
