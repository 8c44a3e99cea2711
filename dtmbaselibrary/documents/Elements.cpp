#include "dtmbaselibrary/documents/Elements.h"

#include "dtmbaselibrary/foundation/NamespaceManager.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

void SetAttributes(const xml::Node& element, const Attributes& attributes)
{
    for (const auto& [name, value] : attributes)
        element.SetAttribute(name, value);
}

xml::Node CreateElement(const xml::Node& neighbour, std::wstring_view name, std::wstring_view namespaceUri,
                        const Attributes& attributes)
{
    xml::Node element = neighbour.Owner().CreateElement(name, namespaceUri);
    SetAttributes(element, attributes);
    return element;
}

xml::Node CreateFdtElement(const xml::Node& neighbour, std::wstring_view name, const Attributes& attributes)
{
    return CreateElement(neighbour, name, FdtNamespace::DataTypes, attributes);
}

xml::Node Prepend(const xml::Node& parent, const xml::Node& child)
{
    return CXMLUtilities::InsertChildNode(parent, child, Insert::Itself, Position::First);
}

void RemoveFirst(const xml::Node& node, std::wstring_view query)
{
    if (const xml::Node match = node.Select(query))
        CXMLUtilities::RemoveXMLElement(match);
}
