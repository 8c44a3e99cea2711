#include "parameter_view_gui/text/XmlFunctions.h"

namespace gui {

xml::Document LoadXmlDocument(std::wstring_view text)
{
    xml::Document document;
    com::Guard([&] { document = xml::Document::Parse(text); });
    return document;
}

std::wstring GetNodeText(const xml::Node& node, std::wstring_view query, std::wstring_view fallback)
{
    const xml::Node match = node.Select(query);
    if (!match)
        return std::wstring(fallback);
    return match.IsElement() ? match.Text() : match.Value();
}

bool SetAttribute(const xml::Node& node, std::wstring_view query, std::wstring_view name, std::wstring_view value)
{
    const xml::Node target = query.empty() ? node : node.Select(query);
    if (target)
        target.SetAttribute(name, value);
    return static_cast<bool>(target);
}

} // namespace gui
