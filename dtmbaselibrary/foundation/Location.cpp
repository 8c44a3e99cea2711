/*
 * Builds the text of a source location, or passes on a ready-made one.
 */
#include "dtmbaselibrary/foundation/Location.h"

#include "dtmbaselibrary/foundation/Conversions.h"

std::wstring FormatLocation(std::string_view method, std::string_view file, unsigned line)
{
    return CConversions::to_wide(method) + L" (" + CConversions::to_wide(file) + L":" + std::to_wstring(line) + L")";
}

std::wstring CLocation::Text() const
{
    // Unnamed() sets an empty but non-null name, so file and line still appear.
    return m_method ? FormatLocation(m_method, m_source.file_name(), m_source.line()) : m_text;
}
