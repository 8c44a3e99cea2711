#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xml {

struct Namespace {
    std::wstring prefix;
    std::wstring uri;
};

using Namespaces = std::vector<Namespace>;

// Null when the name has no prefix, or none that is bound.
const Namespace* FindNamespaceOf(std::wstring_view name, const Namespaces& namespaces);

// Rewrites a query by the rules that Node states as plain XPath 1.0 that needs no selection namespaces.
// Wine's default query language differs from that of Windows; their XPath doesn't.
std::wstring ToXPath(std::wstring_view query, const Namespaces& namespaces);

} // namespace xml
