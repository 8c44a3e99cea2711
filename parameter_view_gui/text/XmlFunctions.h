#pragma once

#include "platform/xml/Document.h"

#include <string>
#include <string_view>

namespace gui {

// Empty when the text is not well-formed or there is no XML parser.
xml::Document LoadXmlDocument(std::wstring_view text);

// The text of the first match. Throws E_POINTER for an empty node.
std::wstring GetNodeText(const xml::Node& node, std::wstring_view query, std::wstring_view fallback = {});

// On the first match, or on the node itself for an empty query. False when nothing matches.
bool SetAttribute(const xml::Node& node, std::wstring_view query, std::wstring_view name, std::wstring_view value);

} // namespace gui
