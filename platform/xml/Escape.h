#pragma once

#include <string>
#include <string_view>

namespace xml {

// Characters that no XML document may hold become U+FFFD, so that what we write can always be read again.
std::wstring ReplaceIllegalCharacters(std::wstring_view text);

// For element text and for attribute values in either kind of quotes.
std::wstring Escape(std::wstring_view text);

// A document of one element whose Node::Text is the text again, however long. Only blanks at either end are lost,
// which Text drops, and characters that no document may hold, which become U+FFFD.
std::wstring TextElement(std::wstring_view name, std::wstring_view text);

// A blank and name="value", for a document that is written as text.
std::wstring Attribute(const std::wstring& name, std::wstring_view value);
std::wstring Attribute(const std::wstring& name, unsigned value);

} // namespace xml
