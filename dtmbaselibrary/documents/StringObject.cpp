#include "dtmbaselibrary/documents/StringObject.h"

#include "platform/xml/Document.h"
#include "platform/xml/Escape.h"

namespace {

constexpr wchar_t ElementName[] = L"StringObject";

std::wstring Unwrap(const std::wstring& text)
{
    const xml::Document document = xml::Document::Parse(text);
    const xml::Node element = document ? document.Select(L"//StringObject") : xml::Node();
    return element ? element.Text() : text;
}

// What a stored text loads as. Older files hold the bare value of whatever was set, so a text loads as it always has.
std::wstring ValueIn(const std::wstring& text)
{
    std::wstring value = text;
    com::Guard([&] { value = Unwrap(text); });
    return value;
}

// Only a value that would load as something else, such as one that holds a StringObject element, goes into an element
// of its own, whose text is the value.
std::wstring Written(const std::wstring& value)
{
    if (value.find(ElementName) == std::wstring::npos || ValueIn(value) == value)
        return value;
    return xml::TextElement(ElementName, value);
}

} // namespace

// An element's text has no blanks at either end, and a bare value that holds such an element loads as its text.
bool CStringObject::IsStorable(const std::wstring& value)
{
    return value.find(ElementName) == std::wstring::npos || ValueIn(Written(value)) == value;
}

std::wstring CStringObject::GetValue() const
{
    const std::scoped_lock lock(m_mutex);
    return m_value;
}

void CStringObject::SetValue(const std::wstring& value)
{
    const std::scoped_lock lock(m_mutex);
    if (std::exchange(m_value, value) != value)
        m_dirty = true;
}

void CStringObject::LoadFromXML(const std::wstring& text)
{
    std::wstring value = ValueIn(text);
    const std::scoped_lock lock(m_mutex);
    m_value = std::move(value);
    m_dirty = false;
}

std::wstring CStringObject::GetXML() const
{
    return Written(GetValue());
}

bool CStringObject::IsDirty() const
{
    const std::scoped_lock lock(m_mutex);
    return m_dirty;
}

void CStringObject::ClearDirty()
{
    const std::scoped_lock lock(m_mutex);
    m_dirty = false;
}
