#pragma once

#include <stdexcept>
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

// A query in a form that ToXPath does not know how to translate. What says which query and which form.
class UntranslatedQuery : public std::invalid_argument {
public:
    UntranslatedQuery(std::wstring_view query, std::wstring_view form);
};

// Rewrites a query by the rules that Node states as plain XPath 1.0 that needs no selection namespaces.
// Wine's default query language differs from that of Windows; their XPath doesn't.
//
// It translates names, prefixed or not, an index that stands alone in its brackets, and passes on paths, "*", "@",
// "|", parentheses, comparisons, literals, numbers, "and", "or" and the functions that mean the same in both
// languages. Anything else, such as an axis, "prefix:*", position(), a predicate that is a number in another form,
// arithmetic or a variable, throws UntranslatedQuery rather than becoming a query that silently selects nothing.
std::wstring ToXPath(std::wstring_view query, const Namespaces& namespaces);

} // namespace xml
