/*
 * Flattens each tree into a multiset of strings, one for each attribute that is not an xmlns
 * declaration, and compares the two sets, so sibling order has no effect while repeated entries
 * still count.
 */
#include "dtmbaselibrary/foundation/XMLComparer.h"

#include <set>

namespace {

using Entries = std::multiset<std::wstring>;

void Collect(const xml::Node& node, const std::wstring& path, Entries& entries)
{
    for (const xml::Node& attribute : node.Attributes()) {
        // A root a with x="1" and a child b with y="2" give the entries "a/x:1" and "/bb/y:2".
        if (attribute.Name().find(L"xmlns") == std::wstring::npos)
            entries.insert(path + node.Name() + L"/" + attribute.Name() + L":" + attribute.Value());
    }
    for (const xml::Node& child : node.ChildElements())
        Collect(child, path + L"/" + child.Name(), entries);
}

Entries EntriesOf(const xml::Node& node)
{
    Entries entries;
    Collect(node, L"", entries);
    return entries;
}

} // namespace

bool CXMLComparer::Compare(const xml::Node& a, const xml::Node& b)
{
    return EntriesOf(a) == EntriesOf(b);
}
