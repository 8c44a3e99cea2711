#pragma once

#include "platform/com/Automation.h"
#include "platform/com/Ptr.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IXMLDOMNode;

namespace xml {

class Document;
struct DocumentState;

// A reference to a node of an MSXML 3 document, or to nothing. Copies refer to the same node and keep the document
// alive; const protects the reference, not the tree. A failing call throws _com_error, E_POINTER on an empty Node.
// A document may move between threads, but two must never use it at once.
//
// In a query, "[0]" is the first match, and a name is its namespace and its local name: a prefix stands for the
// namespace that the document's selection namespaces bind to it, an element's name without prefix for the namespace
// of the document's root element, and an attribute's name without prefix for none. Only a prefix that the selection
// namespaces don't bind matches as written. A form that ToXPath doesn't translate throws UntranslatedQuery.
class Node {
public:
    Node() = default;

    explicit operator bool() const { return m_node != nullptr; }

    // Empty when nothing matches.
    Node Select(std::wstring_view query) const;
    std::vector<Node> SelectAll(std::wstring_view query) const;
    // The first match with that attribute value. Use this for a value from outside; never splice one into a query.
    Node SelectWhere(std::wstring_view query, std::wstring_view attribute, std::wstring_view value) const;

    bool IsElement() const;
    std::wstring Name() const;
    std::wstring BaseName() const;
    std::wstring NamespaceUri() const;
    // Whether a query for the name finds this node: by the namespace bound to its prefix, or as written when none is.
    bool IsNamed(std::wstring_view name) const;

    // Of an attribute or text; an element has none, so Value throws for it.
    std::wstring Value() const;
    com::Variant VariantValue() const;
    void SetValue(std::wstring_view value) const;

    // All text below the node, without blanks at either end.
    std::wstring Text() const;
    void SetText(std::wstring_view text) const;

    // Stands alone: an element declares the prefixes that it inherits.
    std::wstring Xml() const;

    // Attributes go by their name as written. Namespace declarations are not among them.
    std::vector<Node> Attributes() const;
    std::optional<std::wstring> Attribute(std::wstring_view name) const;
    void SetAttribute(std::wstring_view name, std::wstring_view value) const;
    void RemoveAttribute(std::wstring_view name) const;

    Document Owner() const;
    Node Parent() const;
    // Without the white space between elements.
    std::vector<Node> Children() const;
    std::vector<Node> ChildElements() const;

    // A deep copy in the same document, not yet in its tree.
    Node Clone() const;
    // These return the node as it stands in the tree: one from another document is copied, not moved.
    Node Append(const Node& child) const;
    Node InsertBefore(const Node& child, const Node& successor) const; // appends when there is no successor
    Node Replace(const Node& child, const Node& replacement) const;
    void Remove(const Node& child) const;

protected:
    Node(std::shared_ptr<IXMLDOMNode> node, std::shared_ptr<DocumentState> document);

    IXMLDOMNode& Dom() const;
    Node Wrap(com::Ptr<IXMLDOMNode> node) const;
    std::vector<Node> SelectXPath(std::wstring_view xpath) const;
    const std::shared_ptr<DocumentState>& State() const { return m_document; }

private:
    Node Import(const Node& node) const;
    Node AttributeNode(std::wstring_view name) const;
    void AddAttribute(std::wstring_view name, const std::wstring& uri, std::wstring_view value) const;
    void DeclarePrefixOf(std::wstring_view name) const;
    std::wstring RawXml() const;

    std::shared_ptr<DocumentState> m_document;
    std::shared_ptr<IXMLDOMNode> m_node; // not a com::Ptr, which would need MSXML's header here
};

} // namespace xml
