#include "parameter_view_gui/controls/FdtTextControl.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "platform/window/EditCommands.h"
#include "platform/window/Gdi.h"
#include "platform/window/Properties.h"
#include "platform/window/Reflection.h"

#include <algorithm>
#include <windowsx.h>

namespace gui {
namespace {

constexpr int FieldBorders = 6;

} // namespace

void CFdtTextControl::CreateInputs()
{
    if (m_autoSize && m_stringLength) {
        const int longestText = TextWidth(L"W", win::DefaultGuiFont()) * std::min(*m_stringLength, LargestExtent);
        SetControlWidth(std::max<int>(ControlSize().cx, longestText + FieldBorders));
    }
    CreateChild(m_edit, {.className = WC_EDITW,
                         .style = ChildStyle | WS_TABSTOP | ES_AUTOHSCROLL | ExtraEditStyle(),
                         .extendedStyle = WS_EX_CLIENTEDGE,
                         .bounds = InputBounds()});
    CreateUnit();
    ApplyStringLength();
}

void CFdtTextControl::AttachWindows(HWND label, HWND icon, HWND edit, HWND unit)
{
    AttachRow(label, icon, unit);
    if (!IsWindow(edit))
        return;
    m_edit.Subclass(edit);
    if (win::HasStyle(edit, ES_READONLY) || !IsWindowEnabled(edit))
        LockDisabled();
    win::AddStyle(edit, ES_AUTOHSCROLL | ExtraEditStyle());
    ApplyStringLength();
}

void CFdtTextControl::EnableInput(bool enable)
{
    SendMessageW(m_edit.Hwnd(), EM_SETREADONLY, !enable, 0);
}

void CFdtTextControl::SetStringLength(int length)
{
    if (length < 0)
        return;
    m_stringLength = length;
    ApplyStringLength();
}

void CFdtTextControl::ApplyStringLength()
{
    if (!m_stringLength)
        return;
    const HWND edit = m_edit.Hwnd();
    const int length = *m_stringLength;
    Edit_LimitText(edit, length);
    if (GetWindowTextLengthW(edit) <= length)
        return;
    win::SetText(edit, win::GetText(edit).substr(0, length));
    Edit_SetSel(edit, length, length);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void CFdtTextControl::Update(const xml::Node& controlData)
{
    com::Guard([&] { CFdtValueControl::Update(controlData); });
}

void CFdtTextControl::ReadControlData(const xml::Node& controlData)
{
    ReadValidator(controlData);
    ReadAvailable(controlData);
    if (const auto value = controlData.Attribute(L"value"))
        ShowValue(*value);
    ReadSemanticError(controlData);
    ReadUnit(controlData);
    ReadLabelAndTooltip(controlData);
    ReadRefreshing(controlData);
    ReadEnabled(controlData);
    ReadModified(controlData);
    if (const auto length = controlData.Attribute(L"stringLength"))
        SetStringLength(TextToLong(*length));
    ReadVisible(controlData);
}

// Leaving a field refreshes them all. Setting the same text again would drop the selection of the one being entered.
void CFdtTextControl::ShowValue(const std::wstring& value)
{
    if (win::GetText(m_edit.Hwnd()) != value)
        win::SetText(m_edit.Hwnd(), value);
    Edit_SetModify(m_edit.Hwnd(), FALSE);
}

std::wstring CFdtTextControl::TextToValidate() const
{
    return win::GetText(m_edit.Hwnd());
}

std::optional<LRESULT> CFdtTextControl::OnEditMessage(const win::Message& message)
{
    if (win::RunEditCommand(m_edit.Hwnd(), message))
        return 0;
    if (message.id == WM_CHAR && !AcceptsCharacter(static_cast<wchar_t>(message.wParam)))
        return 0;
    const bool asked = message.id == win::TakeInputMessage();
    if (asked || message.id == WM_KILLFOCUS || (message.id == WM_KEYUP && message.wParam == VK_RETURN)) {
        CommitValue();
        RefreshState();
        if (asked)
            return TRUE;
    } else if (win::IsReflectedCommand(message, EN_CHANGE) && !AreEventsBlocked()) {
        RefreshState();
    }
    return std::nullopt;
}

void CFdtTextControl::CommitValue()
{
    const HWND edit = m_edit.Hwnd();
    if (AreEventsBlocked() || !Edit_GetModify(edit))
        return;
    Edit_SetModify(edit, FALSE);
    const std::wstring text = win::GetText(edit); // before Validate, during which a data set may replace it
    CTextDataSetEvent event(Source(), text, !Validate());
    Raise(event);
}

} // namespace gui
