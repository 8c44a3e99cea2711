#include "parameter_view_gui/controls/FdtIPAddressControl.h"

#include "parameter_view_gui/text/Strings.h"
#include "parameter_view_gui/text/ValueConversions.h"
#include "platform/com/Error.h"
#include "platform/window/Gdi.h"
#include "platform/window/Properties.h"

#include <climits>

namespace gui {
namespace {

constexpr const wchar_t* NoAddress = L"0.0.0.0";
constexpr size_t FieldCount = 4;

DWORD AddressOf(const std::wstring& text)
{
    const std::vector<std::wstring> fields = Split(text, L".");
    if (fields.size() != FieldCount)
        return 0;
    DWORD address = 0;
    const HRESULT converted = com::Guard([&] {
        for (const std::wstring& field : fields)
            address = address << CHAR_BIT | TextToByte(field);
    });
    return SUCCEEDED(converted) ? address : 0;
}

std::vector<HWND> FieldsOf(HWND address)
{
    std::vector<HWND> fields;
    for (HWND field = GetWindow(address, GW_CHILD); field && fields.size() < FieldCount;
         field = GetWindow(field, GW_HWNDNEXT))
        fields.push_back(field);
    return fields;
}

// Wine's control ignores WM_SETFONT, and never deletes the font that it has made for its fields.
void UseDefaultFont(HWND address)
{
    const auto fieldFont = [address] {
        return reinterpret_cast<HFONT>(SendMessageW(GetWindow(address, GW_CHILD), WM_GETFONT, 0, 0));
    };
    const HFONT initial = fieldFont();
    win::SetFont(address, win::DefaultGuiFont());
    if (fieldFont() != initial)
        return;
    const win::Font abandoned(initial);
    for (const HWND field : FieldsOf(address))
        win::SetFont(field, win::DefaultGuiFont());
}

std::optional<LRESULT> RefusePaste(const win::Message& message)
{
    return message.id == WM_PASTE ? std::optional<LRESULT>(0) : std::nullopt;
}

} // namespace

CFdtIPAddressControl::CFdtIPAddressControl(int controlId, const ControlSite& site)
    : CFdtValueControl(controlId, site), m_storedValue(NoAddress)
{}

void CFdtIPAddressControl::CreateInputs()
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&classes);
    m_address.Create({.className = WC_IPADDRESSW,
                      .parent = Site().view.GetHwnd(),
                      .style = ChildStyle | WS_TABSTOP,
                      .extendedStyle = WS_EX_CLIENTEDGE,
                      .bounds = InputBounds()});
    UseDefaultFont(m_address.Hwnd());
}

void CFdtIPAddressControl::AttachWindows(HWND label, HWND icon, HWND address)
{
    AttachRow(label, icon, nullptr);
    m_address.Subclass(address);
    if (!IsWindowEnabled(address))
        LockDisabled();
    for (const HWND field : FieldsOf(address))
        m_attachedFields.emplace_back(RefusePaste).Subclass(field);
}

std::wstring CFdtIPAddressControl::GetAddressText() const
{
    DWORD address = 0;
    SendMessageW(m_address.Hwnd(), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return ULongToText(FIRST_IPADDRESS(address)) + L'.' + ULongToText(SECOND_IPADDRESS(address)) + L'.' +
           ULongToText(THIRD_IPADDRESS(address)) + L'.' + ULongToText(FOURTH_IPADDRESS(address));
}

// Setting the same address again would drop the selection of a field that the user is just entering.
void CFdtIPAddressControl::SetAddressText(const std::wstring& text)
{
    const DWORD address = AddressOf(text);
    DWORD shown = 0;
    const auto filledFields =
        static_cast<size_t>(SendMessageW(m_address.Hwnd(), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&shown)));
    if (filledFields != FieldCount || shown != address)
        SendMessageW(m_address.Hwnd(), IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

void CFdtIPAddressControl::ReadControlData(const xml::Node& controlData)
{
    ReadAvailable(controlData);
    ReadSemanticError(controlData);
    ReadLabelAndTooltip(controlData);
    ReadRefreshing(controlData);
    ReadModified(controlData);
    m_storedValue = controlData.Attribute(L"value").value_or(NoAddress);
    SetAddressText(m_storedValue);
    ReadEnabled(controlData);
    ReadVisible(controlData);
}

std::optional<LRESULT> CFdtIPAddressControl::OnAddressMessage(const win::Message& message)
{
    if (message.id == win::TakeInputMessage()) {
        // As if the focus left the field that has it, which brings that field into its range.
        if (const HWND field = GetFocus(); IsChild(m_address.Hwnd(), field))
            m_address.DefaultProcessing(
                {WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(field), EN_KILLFOCUS), reinterpret_cast<LPARAM>(field)});
        TakeAddress();
        return TRUE;
    }
    if (message.id != WM_COMMAND || HIWORD(message.wParam) != EN_KILLFOCUS)
        return std::nullopt;
    // This brings the field into its range, so it comes before the address is read.
    const LRESULT result = m_address.DefaultProcessing(message);
    if (!win::ContainsFocus(m_address.Hwnd()))
        TakeAddress();
    return result;
}

void CFdtIPAddressControl::TakeAddress()
{
    const std::wstring address = GetAddressText();
    if (address == m_storedValue || AreEventsBlocked())
        return;
    m_storedValue = address;
    CTextDataSetEvent event(Source(), address, true);
    Raise(event);
    RefreshState();
}

} // namespace gui
