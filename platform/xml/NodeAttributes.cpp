#include "platform/xml/Node.h"

#include "platform/xml/Escape.h"
#include "platform/xml/Msxml.h"

#include <algorithm>

// Wine's methods that take an attribute's name are right only for a name without prefix. With one they miss a parsed
// attribute or add it a second time, so such an attribute is looked up among all of them.

namespace xml {
namespace {

bool HasPrefix(std::wstring_view name)
{
    return name.find(L':') != name.npos;
}

com::Ptr<IXMLDOMElement> AsElement(IXMLDOMNode& node)
{
    return Cast<IXMLDOMElement>(&node, ElementInterface);
}

} // namespace

std::vector<Node> Node::Attributes() const
{
    return SelectXPath(L"@*[name()!='xmlns' and not(starts-with(name(),'xmlns:'))]");
}

Node Node::AttributeNode(std::wstring_view name) const
{
    const std::vector<Node> attributes = Attributes();
    const auto found = std::ranges::find_if(attributes, [&](const Node& attribute) { return attribute.IsNamed(name); });
    return found == attributes.end() ? Node() : *found;
}

std::optional<std::wstring> Node::Attribute(std::wstring_view name) const
{
    if (!IsElement())
        return std::nullopt;
    if (HasPrefix(name)) {
        const Node attribute = AttributeNode(name);
        return attribute ? std::optional(attribute.Value()) : std::nullopt;
    }
    com::Variant value;
    const HRESULT result = AsElement(Dom())->getAttribute(com::Bstr(name), &value);
    return result == S_OK ? std::optional(com::ToString(value)) : std::nullopt;
}

void Node::SetAttribute(std::wstring_view name, std::wstring_view value) const
{
    if (HasPrefix(name)) {
        if (const Node attribute = AttributeNode(name))
            return attribute.SetValue(value);
        if (const Namespace* bound = FindNamespaceOf(name, m_document->namespaces))
            return AddAttribute(name, bound->uri, value);
    }
    com::Check(AsElement(Dom())->setAttribute(com::Bstr(name), com::TextVariant(ReplaceIllegalCharacters(value))));
}

// Wine's setAttribute leaves a prefixed attribute without its namespace, where a query by namespace can't find it.
void Node::AddAttribute(std::wstring_view name, const std::wstring& uri, std::wstring_view value) const
{
    DeclarePrefixOf(name);
    com::Ptr<IXMLDOMNode> attribute;
    const com::Variant type(static_cast<long>(NODE_ATTRIBUTE));
    com::Check(m_document->dom->createNode(type, com::Bstr(name), com::Bstr(uri), attribute.GetAddressOf()));
    Wrap(attribute).SetValue(value);
    com::Ptr<IXMLDOMNamedNodeMap> attributes;
    com::Check(Dom().get_attributes(attributes.GetAddressOf()));
    com::Ptr<IXMLDOMNode> added;
    com::Check(attributes->setNamedItem(attribute.Get(), added.GetAddressOf()));
}

void Node::DeclarePrefixOf(std::wstring_view name) const
{
    const Namespace* bound = FindNamespaceOf(name, m_document->namespaces);
    if (bound && SelectXPath(L"self::*[namespace::" + bound->prefix + L"]").empty())
        com::Check(AsElement(Dom())->setAttribute(com::Bstr(L"xmlns:" + bound->prefix), com::TextVariant(bound->uri)));
}

void Node::RemoveAttribute(std::wstring_view name) const
{
    const com::Ptr<IXMLDOMElement> element = AsElement(Dom());
    const Node attribute = AttributeNode(name);
    if (!attribute)
        return;
    com::Ptr<IXMLDOMNamedNodeMap> attributes;
    com::Check(element->get_attributes(attributes.GetAddressOf()));

    // Unless it is asked to hand the attribute back, Wine frees it under those who still hold it.
    com::Ptr<IXMLDOMNode> removed;
    if (attributes->removeNamedItem(com::Bstr(attribute.Name()), removed.GetAddressOf()) == S_OK)
        return;
    const com::Bstr uri(attribute.NamespaceUri());
    const com::Bstr storedName(attribute.NamespaceUri().empty() ? attribute.Name() : attribute.BaseName());
    com::Check(attributes->removeQualifiedItem(storedName, uri, removed.GetAddressOf()));
}

} // namespace xml
