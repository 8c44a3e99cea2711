#include "platform/com/Automation.h"

#include <array>

namespace com {

Bstr::Bstr(std::wstring_view text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
{
    if (!m_text)
        Throw(E_OUTOFMEMORY);
}

Bstr& Bstr::operator=(Bstr other) noexcept
{
    std::swap(m_text, other.m_text);
    return *this;
}

BSTR* Bstr::Put()
{
    SysFreeString(Detach());
    return &m_text;
}

std::wstring ToString(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

std::wstring ToString(const VARIANT& value)
{
    if (value.vt == VT_BSTR)
        return ToString(value.bstrVal);
    Variant text;
    Check(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR));
    return ToString(text.bstrVal);
}

std::wstring ToString(const GUID& id)
{
    std::array<wchar_t, sizeof "{00000000-0000-0000-0000-000000000000}"> text{};
    StringFromGUID2(id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

Variant TextVariant(std::wstring_view text)
{
    Variant value;
    value.bstrVal = Bstr(text).Detach();
    value.vt = VT_BSTR;
    return value;
}

} // namespace com
