/*
 * Builds the row of label, state icon, inputs and unit, and boils the flags of a value down to one
 * state with an icon and a tooltip. Data arrives through Update, where the derived class picks
 * what it needs from the XML with the Read helpers, and RefreshState then shows the outcome. User
 * edits leave through Raise, which can bring back a rejection. Both paths meet in CurrentDisplay,
 * which ranks the conditions.
 */
#include "parameter_view_gui/controls/FdtValueControl.h"

#include "parameter_view_gui/controls/BlockEvents.h"
#include "parameter_view_gui/controls/ValidatorFactory.h"
#include "parameter_view_gui/text/IconCache.h"
#include "platform/window/Gdi.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"

#include <algorithm>
#include <utility>

namespace gui {
namespace {

constexpr int DefaultLabelHeight = 32;
constexpr int GapIconToInput = 10;
constexpr int GapInputToUnit = 10;
constexpr int GapBetweenRows = 10;
constexpr SIZE UnitSize{50, 24};

Icon IconOf(ControlState state)
{
    switch (state) {
    case ControlState::Modified: return Icon::Modified;
    case ControlState::Refreshing: return Icon::Refreshing;
    case ControlState::NotAvailable: return Icon::NotAvailable;
    case ControlState::Error: return Icon::Error;
    default: return Icon::Normal;
    }
}

} // namespace

CFdtValueControl::CFdtValueControl(int controlId, const ControlSite& site, SIZE controlSize)
    : CFdtControlBase(controlId, site, controlSize), m_labelHeight(DefaultLabelHeight)
{}

void CFdtValueControl::SetLabel(const std::wstring& label)
{
    win::SetText(m_label.Hwnd(), label);
}

void CFdtValueControl::SetUnit(const std::wstring& unit)
{
    win::SetText(m_unit.Hwnd(), unit);
}

void CFdtValueControl::SetLabelLines(int lines)
{
    if (lines < 2)
        return;
    // The product is formed in 64 bits, so a huge line count is cut to LargestExtent before it is
    // narrowed to int. With a line height of 16, three lines give 48; one line or fewer keeps the
    // default of 32.
    const INT64 lineHeight = win::TextExtent(Site().view.GetHwnd(), L"(").cy;
    m_labelHeight = static_cast<int>(std::min<INT64>(lines * lineHeight, LargestExtent));
}

void CFdtValueControl::CreateWindows()
{
    CreateChild(m_label, {.className = WC_STATICW,
                          .style = ChildStyle | SS_NOTIFY,
                          .bounds = win::RectAt(0, 0, Site().labelWidth, m_labelHeight)});
    CreateChild(m_icon, {.className = WC_STATICW, .style = WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_ICON});
    SetStateIcon(ControlState::Normal);
    // A static window with SS_ICON sizes itself to the icon it receives, so the bounds are set
    // after the first icon.
    win::SetBounds(m_icon.Hwnd(), win::RectAt(Site().labelWidth, 0, IconSize, IconSize));
    CreateInputs();
}

RECT CFdtValueControl::InputBounds(int row) const
{
    const SIZE size = ControlSize();
    // Fields of the default height 24 start at y = 0, 34, 68 for rows 0, 1, 2, since each row adds
    // the height and a gap of 10.
    return win::RectAt(Site().labelWidth + IconSize + GapIconToInput, row * (size.cy + GapBetweenRows), size.cx,
                       size.cy);
}

void CFdtValueControl::CreateUnit()
{
    CreateChild(m_unit, {.className = WC_STATICW,
                         .style = ChildStyle,
                         .bounds = win::RectAt(InputBounds().right + GapInputToUnit, 0, UnitSize.cx, UnitSize.cy)});
}

void CFdtValueControl::AttachRow(HWND label, HWND icon, HWND unit)
{
    MarkAttached();
    for (const auto& [own, window] : {std::pair(&m_label, label), std::pair(&m_icon, icon), std::pair(&m_unit, unit)}) {
        if (IsWindow(window))
            own->Subclass(window);
    }
    // Without it a static window is transparent to the mouse and shows no tooltip.
    win::AddStyle(label, SS_NOTIFY);
    win::AddStyle(icon, SS_NOTIFY);
}

std::vector<HWND> CFdtValueControl::Windows() const
{
    std::vector<HWND> windows = Inputs();
    windows.insert(windows.end(), {m_label.Hwnd(), m_icon.Hwnd(), m_unit.Hwnd()});
    return windows;
}

void CFdtValueControl::EnableInput(bool enable)
{
    for (const HWND input : Inputs())
        EnableWindow(input, enable);
}

void CFdtValueControl::Update(const xml::Node& controlData)
{
    const CBlockEvents block(m_eventsBlocked);
    // Cleared here because a derived class need not call ReadRefreshing, and the control would
    // then stay in that state. If ReadControlData throws, RefreshState is skipped and the previous
    // icon remains.
    m_refreshing = false;
    ReadControlData(controlData);
    RefreshState();
}

void CFdtValueControl::Raise(CUIEventBase& event)
{
    if (m_eventsBlocked)
        return;
    Site().controller.HandleEvent(event);
    // Stored after the handler returns, so a rejection outlasts any Update that ran inside the
    // call. An accepted event leaves an earlier error alone; ReadSemanticError replaces it. The
    // icon changes only with the next RefreshState.
    if (event.rejection)
        m_semanticError = event.rejection;
}

void CFdtValueControl::ReadValidator(const xml::Node& element)
{
    SetValidator(CValidatorFactory(Site().controller.GetTextProvider()).CreateValidator(element));
}

// While the validator asks the DTM for its message, a new data set may arrive and replace it.
std::optional<std::wstring> CFdtValueControl::Validate() const
{
    const std::shared_ptr<const IValidator> validator = m_validator;
    return validator ? validator->Validate(TextToValidate()) : std::nullopt;
}

void CFdtValueControl::RefreshState()
{
    // The validator can let other calls in, and one of them may run this method again. If the
    // outer run took number 5 and the inner one 6, the outer finds 6 afterwards and leaves, so its
    // older result doesn't overwrite the newer display.
    const unsigned refresh = ++m_stateRefreshes;
    const StateDisplay display = CurrentDisplay();
    const bool overtaken = refresh != m_stateRefreshes;
    if (overtaken)
        return;
    SetStateIcon(display.state);
    SetTooltip(m_icon.Hwnd(), display.tooltip);
    // The new state is stored before the view is told, so a view that calls GetState from the
    // notification gets the new value.
    if (std::exchange(m_state, display.state) != display.state)
        Site().view.OnControlStateChanged(GetControlId());
}

CFdtValueControl::StateDisplay CFdtValueControl::CurrentDisplay() const
{
    // The order is the ranking. A modified value that is out of range shows Error, and an
    // unavailable or refreshing one isn't validated at all.
    if (!m_available)
        return {ControlState::NotAvailable, StateText(UIText::ValueNotAvailable)};
    if (m_refreshing)
        return {ControlState::Refreshing, StateText(UIText::ValueRefreshing)};
    if (const auto message = Validate())
        return {ControlState::Error, *message};
    if (m_semanticError)
        return {ControlState::Error, *m_semanticError};
    if (m_modified)
        return {ControlState::Modified, StateText(UIText::ValueModified)};
    return {ControlState::Normal, {}};
}

std::wstring CFdtValueControl::StateText(UIText text) const
{
    // Switching the state tooltips off silences only these fixed texts; validator messages and
    // semantic errors don't pass through here.
    return Site().stateTooltips ? Site().controller.GetTextProvider().GetUIText(text) : std::wstring();
}

void CFdtValueControl::SetStateIcon(ControlState state) const
{
    SendMessageW(m_icon.Hwnd(), STM_SETICON, reinterpret_cast<WPARAM>(GetIcon(IconOf(state))), 0);
}

void CFdtValueControl::ReadAvailable(const xml::Node& controlData)
{
    // A missing attribute compares unequal to "0" and so counts as available, whereas a missing
    // "modified" or "refreshing" counts as false.
    m_available = controlData.Attribute(L"available") != L"0";
}

void CFdtValueControl::ReadModified(const xml::Node& controlData)
{
    m_modified = controlData.Attribute(L"modified") == L"1";
}

void CFdtValueControl::ReadRefreshing(const xml::Node& controlData)
{
    m_refreshing = controlData.Attribute(L"refreshing") == L"1";
}

void CFdtValueControl::ReadSemanticError(const xml::Node& controlData, std::wstring_view attribute)
{
    m_semanticError = controlData.Attribute(attribute);
}

void CFdtValueControl::ReadLabelAndTooltip(const xml::Node& controlData)
{
    ReadLabel(controlData);
    ReadTooltip(controlData, m_label.Hwnd());
}

void CFdtValueControl::ReadUnit(const xml::Node& controlData)
{
    if (const auto unit = controlData.Attribute(L"unit"))
        SetUnit(*unit);
}

} // namespace gui
