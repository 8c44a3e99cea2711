#include "dtmbaselibrary/documents/StringObject.h"

#include "platform/xml/Document.h"

namespace {

std::wstring Unwrap(const std::wstring& text)
{
    const xml::Document document = xml::Document::Parse(text);
    const xml::Node element = document ? document.Select(L"//StringObject") : xml::Node();
    return element ? element.Text() : text;
}

} // namespace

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
    std::wstring value = text;
    com::Guard([&] { value = Unwrap(text); });
    const std::scoped_lock lock(m_mutex);
    m_value = std::move(value);
    m_dirty = false;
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
