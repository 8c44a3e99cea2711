/*
 * Shows a 32-bit number as check boxes, one for each enumerator and in the same order. Updates
 * from the data set and clicks both go through ShowValue, which stores the number and sets the
 * boxes anew from it. Bits that no enumerator names have no box, but they survive a click.
 */
#include "parameter_view_gui/controls/FdtBitEnumeratedControl.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "platform/window/Gdi.h"

#include <algorithm>

namespace gui {
namespace {

constexpr int RoomForCheckMark = 30;

} // namespace

void CFdtBitEnumeratedControl::CreateInputs()
{
    int widestLabel = 0;
    for (const CBitEnumerator& enumerator : m_enumerators)
        widestLabel = std::max(widestLabel, TextWidth(enumerator.label, win::DefaultGuiFont()));
    SetControlWidth(widestLabel + RoomForCheckMark);

    for (const CBitEnumerator& enumerator : m_enumerators) {
        const RECT bounds = InputBounds(m_boxes.Count());
        win::Window& box = m_boxes.Add();
        CreateChild(box, {.className = WC_BUTTONW,
                          .style = ChildStyle | WS_TABSTOP | BS_AUTOCHECKBOX,
                          .bounds = bounds,
                          .text = enumerator.label});
        SetTooltip(box.Hwnd(), enumerator.tooltip);
    }
}

void CFdtBitEnumeratedControl::ReadControlData(const xml::Node& controlData)
{
    ReadValidator(controlData);
    ReadLabelAndTooltip(controlData);
    ReadRefreshing(controlData);
    ReadAvailable(controlData);
    // While the value is unavailable all bits count as 0; if it is available but the attribute is
    // absent, the boxes stay as they are.
    if (!IsAvailable())
        ShowValue(0);
    else if (const auto value = controlData.Attribute(L"value"))
        com::Guard([&] { ShowValue(TextToULong(*value)); });
    ReadSemanticError(controlData, L"inconsistentFlag");
    ReadEnabled(controlData);
    ReadModified(controlData);
}

std::wstring CFdtBitEnumeratedControl::TextToValidate() const
{
    // The number is validated as signed: 0xFFFFFFFF becomes -1.
    return Int64ToText(static_cast<int32_t>(m_value));
}

void CFdtBitEnumeratedControl::ShowValue(uint32_t value)
{
    m_value = value;
    for (int position = 0; position < m_boxes.Count(); ++position) {
        const uint32_t mask = m_enumerators.at(position).mask;
        // For a value of 0x4, a mask of 0x6 leaves its box unchecked, as only one of its two bits
        // is set.
        m_boxes.SetChecked(position, (value & mask) == mask);
    }
}

// Masks may overlap, so a click can change other boxes too.
void CFdtBitEnumeratedControl::OnClick(int position, bool checked)
{
    const uint32_t mask = m_enumerators.at(position).mask;
    const uint32_t previous = m_value;
    // With masks 0x1 and 0x3 and a value of 0x1, checking the second box gives 0x3; unchecking it
    // again gives 0, which clears the first box as well.
    ShowValue(checked ? previous | mask : previous & ~mask);
    if (m_value != previous) {
        CBitEnumSetEvent event(Source(), m_value, !Validate());
        Raise(event);
    }
    RefreshState();
}

} // namespace gui
