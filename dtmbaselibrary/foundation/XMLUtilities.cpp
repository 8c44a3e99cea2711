/*
 * Reads, edits, copies and inserts nodes for callers that name a target by a start node and a
 * query. The value and attribute getters and setters find it through SelectTarget, which throws
 * InvalidArgument for an empty start node and InvalidXPath when a required target is missing.
 * Removing or replacing an element goes through its parent, so RequireParent refuses a node that
 * has none. Insertion ends in Append or InsertBefore on the parent.
 */
#include "dtmbaselibrary/foundation/XMLUtilities.h"

#include "dtmbaselibrary/foundation/BaseException.h"

#include <algorithm>

namespace {

void RequireArgument(const CLocation& location, bool valid)
{
    if (!valid)
        throw CBaseException(location, ErrorCode::InvalidArgument);
}

// An empty node is returned only under Presence::Optional, so callers that pass it on have to test
// the result before using it.
xml::Node SelectTarget(const CLocation& location, const xml::Node& node, const std::wstring& query, Presence presence)
{
    RequireArgument(location, static_cast<bool>(node));
    xml::Node target = query.empty() ? node : node.Select(query);
    if (!target && presence == Presence::Required)
        throw CBaseException(location, ErrorCode::InvalidXPath, query);
    return target;
}

xml::Node RequireParent(const CLocation& location, const xml::Node& node)
{
    RequireArgument(location, node && node.Parent());
    return node.Parent();
}

} // namespace

std::wstring CXMLUtilities::GetNodeValue(const xml::Node& node, const std::wstring& query, Presence presence)
{
    const xml::Node target = SelectTarget("CXMLUtilities::GetNodeValue", node, query, presence);
    return target ? target.Value() : std::wstring();
}

com::Variant CXMLUtilities::GetNodeValueVariant(const xml::Node& node, const std::wstring& query, Presence presence)
{
    const xml::Node target = SelectTarget("CXMLUtilities::GetNodeValueVariant", node, query, presence);
    return target ? target.VariantValue() : com::TextVariant(L"");
}

std::wstring CXMLUtilities::GetAttributeValue(const xml::Node& node, const std::wstring& query,
                                              const std::wstring& name, Presence presence)
{
    const CLocation location = "CXMLUtilities::GetAttributeValue";
    const xml::Node target = SelectTarget(location, node, query, presence);
    if (!target)
        return {};
    // The first attribute that fits in either way wins: for the name id, both id and p:id match,
    // and the one listed earlier is returned.
    for (const xml::Node& attribute : target.Attributes()) {
        if (attribute.IsNamed(name) || attribute.BaseName() == name)
            return attribute.Value();
    }
    // Presence covers both steps. Under Required, a missing node has already thrown InvalidXPath
    // and a missing attribute throws here; under Optional, both give the same empty string as an
    // attribute without text.
    if (presence == Presence::Required)
        throw CBaseException(location, ErrorCode::MissingAttribute, name);
    return {};
}

void CXMLUtilities::SetNodeValue(const xml::Node& node, const std::wstring& query, const std::wstring& value)
{
    // An empty node is ignored here, whereas SetAttributeValue hands it to SelectTarget, which
    // throws InvalidArgument.
    if (!node)
        return;
    if (const xml::Node target = SelectTarget("CXMLUtilities::SetNodeValue", node, query, Presence::Optional))
        target.SetValue(value);
}

void CXMLUtilities::SetAttributeValue(const xml::Node& node, const std::wstring& query, const std::wstring& name,
                                      const std::wstring& value)
{
    if (const xml::Node target = SelectTarget("CXMLUtilities::SetAttributeValue", node, query, Presence::Optional))
        target.SetAttribute(name, value);
}

void CXMLUtilities::RemoveXMLAttribute(const xml::Node& element, const std::wstring& name)
{
    // Guard turns a failed removal into an HRESULT, so the caller sees it as InvalidArgument.
    RequireArgument("CXMLUtilities::RemoveXMLAttribute", SUCCEEDED(com::Guard([&] { element.RemoveAttribute(name); })));
}

void CXMLUtilities::RemoveXMLElement(const xml::Node& node)
{
    RequireParent("CXMLUtilities::RemoveXMLElement", node).Remove(node);
}

xml::Node CXMLUtilities::ReplaceXMLElement(const xml::Node& oldNode, const xml::Node& newNode)
{
    const CLocation location = "CXMLUtilities::ReplaceXMLElement";
    // Both nodes are checked before Replace runs, so a bad argument leaves the tree as it was.
    RequireArgument(location, static_cast<bool>(newNode));
    return RequireParent(location, oldNode).Replace(oldNode, newNode);
}

xml::Node CXMLUtilities::CloneNode(const xml::Node& source, const std::wstring& newName)
{
    const CLocation location = "CXMLUtilities::CloneNode";
    RequireArgument(location, static_cast<bool>(source));
    // The source's own document creates the element in the source's namespace, so newName changes
    // the name and nothing else.
    xml::Node copy = source.Owner().CreateElement(newName.empty() ? source.Name() : newName, source.NamespaceUri());
    if (!copy)
        throw CBaseException(location, ErrorCode::UnknownError, L"Fail to create new XML node.");
    for (const xml::Node& attribute : source.Attributes())
        copy.SetAttribute(attribute.Name(), attribute.Value());
    // The recursion passes no name, so only the outermost element is renamed and its descendants
    // keep theirs.
    for (const xml::Node& child : source.ChildElements())
        copy.Append(CloneNode(child));
    return copy;
}

xml::Node CXMLUtilities::InsertChildNode(const xml::Node& parent, const xml::Node& child, Insert insert,
                                         Position position)
{
    const xml::Node inserted = insert == Insert::Copy ? child.Clone() : child;
    // With no predecessors, the first child already ends the scan in InsertChildInOrder, so the
    // node lands in front of it. Under a parent without children it is appended.
    return position == Position::First ? InsertChildInOrder(parent, inserted, {}) : parent.Append(inserted);
}

xml::Node CXMLUtilities::InsertChildNodeAt(const xml::Node& node, const std::wstring& query, const xml::Node& child,
                                           Insert insert, Position position)
{
    return InsertChildNode(query.empty() ? node : node.Select(query), child, insert, position);
}

xml::Node CXMLUtilities::InsertChildInOrder(const xml::Node& parent, const xml::Node& child,
                                            const std::vector<std::wstring_view>& predecessors)
{
    // With predecessors a and b and the children a, b, c, b, the new node goes before c: the scan
    // stops at the first sibling outside the list and doesn't look at the later b.
    for (const xml::Node& sibling : parent.Children()) {
        const bool precedes = std::ranges::any_of(
            predecessors, [&](std::wstring_view name) { return sibling.IsNamed(name) || sibling.BaseName() == name; });
        if (!precedes)
            return parent.InsertBefore(child, sibling);
    }
    // Reached when there are no children or each of them is a predecessor.
    return parent.Append(child);
}
