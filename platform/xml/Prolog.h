#pragma once

// For this folder only.

#include <string_view>

namespace xml {

// Whether a document type declaration stands before the root element, where only the XML declaration, comments,
// processing instructions and blanks may precede it. This reads no further than the prolog, and parses nothing.
bool OpensWithDocumentType(std::wstring_view text);
// The same for a file in UTF-16, which is recognised by its first character, or in any encoding that writes these
// marks as ASCII.
bool FileOpensWithDocumentType(std::wstring_view path);

} // namespace xml
