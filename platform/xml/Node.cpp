/*
 * Queries and edits an MSXML tree through Node, which pairs a DOM node with the state of its
 * document. Dom gives access to the node and throws when there is none, while Wrap turns what
 * MSXML hands out into a Node that shares the same state. Queries are translated by ToXPath with
 * the namespaces kept in that state, then run by MSXML. Insertions first pass a node through
 * Import, which copies it if it belongs to another document.
 */
#include "platform/xml/Node.h"

#include "platform/xml/Document.h"
#include "platform/xml/Escape.h"
#include "platform/xml/Msxml.h"

namespace xml {
namespace {

constexpr std::wstring_view WhiteSpace = L" \t\r\n";

template <class Getter>
std::wstring ReadText(IXMLDOMNode& node, Getter getter)
{
    com::Bstr text;
    com::Check((node.*getter)(text.Put()));
    return com::ToString(text);
}

std::wstring Trim(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(WhiteSpace);
    // Text of blanks alone has no first character to keep and gives an empty string. For "  ab "
    // first is 2 and the last match 3, so 3 - 2 + 1 = 2 characters remain.
    return first == text.npos ? std::wstring() : text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

DOMNodeType TypeOf(IXMLDOMNode& node)
{
    DOMNodeType type = NODE_INVALID;
    com::Check(node.get_nodeType(&type));
    return type;
}

} // namespace

// Members are destroyed in reverse order of declaration, so the node is let go before the document
// state.
Node::Node(std::shared_ptr<IXMLDOMNode> node, std::shared_ptr<DocumentState> document)
    : m_document(std::move(document)), m_node(std::move(node))
{}

IXMLDOMNode& Node::Dom() const
{
    if (!m_node)
        com::Throw(E_POINTER);
    return *m_node;
}

// The node holds on to its document, whose settings Wine reads through it.
Node Node::Wrap(com::Ptr<IXMLDOMNode> node) const
{
    if (!node)
        return {};
    // The shared pointer takes over the reference that Detach gives up, and its deleter releases
    // it. The captured state keeps the document alive until that has happened.
    return {{node.Detach(), [document = m_document](IXMLDOMNode* held) { held->Release(); }}, m_document};
}

Node Node::Select(std::wstring_view query) const
{
    // This must come first: an empty Node has no m_document either, and Dom throws before the
    // query would read it.
    IXMLDOMNode& self = Dom();
    com::Ptr<IXMLDOMNode> match;
    com::Check(self.selectSingleNode(com::Bstr(ToXPath(query, m_document->namespaces)), match.GetAddressOf()));
    return Wrap(match);
}

std::vector<Node> Node::SelectAll(std::wstring_view query) const
{
    Dom();
    return SelectXPath(ToXPath(query, m_document->namespaces));
}

std::vector<Node> Node::SelectXPath(std::wstring_view xpath) const
{
    com::Ptr<IXMLDOMNodeList> list;
    com::Check(Dom().selectNodes(com::Bstr(xpath), list.GetAddressOf()));
    std::vector<Node> matches;
    // At the end of the list nextNode succeeds with S_FALSE, which ends the loop without an
    // exception.
    for (com::Ptr<IXMLDOMNode> match; com::Check(list->nextNode(match.ReleaseAndGetAddressOf())) == S_OK;)
        matches.push_back(Wrap(match));
    return matches;
}

Node Node::SelectWhere(std::wstring_view query, std::wstring_view attribute, std::wstring_view value) const
{
    for (const Node& match : SelectAll(query)) {
        // A node without the attribute gives no value, which differs even from an empty one.
        if (match.Attribute(attribute) == value)
            return match;
    }
    return {};
}

bool Node::IsElement() const
{
    return TypeOf(Dom()) == NODE_ELEMENT;
}

std::wstring Node::Name() const
{
    return ReadText(Dom(), &IXMLDOMNode::get_nodeName);
}

// Wine's own base name keeps the prefix of a node that was created without a namespace.
std::wstring Node::BaseName() const
{
    const std::wstring name = Name();
    // Without a colon find gives npos, and npos + 1 wraps to 0, so the whole name is kept; "a:b"
    // gives "b".
    return name.substr(name.find(L':') + 1);
}

std::wstring Node::NamespaceUri() const
{
    return ReadText(Dom(), &IXMLDOMNode::get_namespaceURI);
}

bool Node::IsNamed(std::wstring_view name) const
{
    const Namespace* bound = FindNamespaceOf(name, m_document->namespaces);
    if (!bound)
        return Name() == name;
    // The prefix in the document may differ from the one asked for, as only the namespace and the
    // local name count. For "p:item" the prefix and its colon take 2 characters, which leaves
    // "item".
    return NamespaceUri() == bound->uri && BaseName() == name.substr(bound->prefix.size() + 1);
}

std::wstring Node::Value() const
{
    return com::ToString(VariantValue());
}

com::Variant Node::VariantValue() const
{
    com::Variant value;
    com::Check(Dom().get_nodeValue(&value));
    return value;
}

void Node::SetValue(std::wstring_view value) const
{
    // The DOM takes literal text and escapes it when it writes XML. Running Escape here as well
    // would turn "&" into a visible "&amp;".
    com::Check(Dom().put_nodeValue(com::TextVariant(ReplaceIllegalCharacters(value))));
}

std::wstring Node::Text() const
{
    return Trim(ReadText(Dom(), &IXMLDOMNode::get_text));
}

void Node::SetText(std::wstring_view text) const
{
    com::Check(Dom().put_text(com::Bstr(ReplaceIllegalCharacters(text))));
}

std::wstring Node::RawXml() const
{
    return ReadText(Dom(), &IXMLDOMNode::get_xml);
}

Document Node::Owner() const
{
    // Throws for an empty Node, whose null state the Document constructor would dereference.
    Dom();
    return Document(m_document);
}

Node Node::Parent() const
{
    com::Ptr<IXMLDOMNode> parent;
    com::Check(Dom().get_parentNode(parent.GetAddressOf()));
    return Wrap(parent);
}

std::vector<Node> Node::Children() const
{
    // A text node stays only if something is left of it after normalize-space; comments and
    // processing instructions stay too.
    return SelectXPath(L"node()[not(self::text()) or normalize-space()]");
}

std::vector<Node> Node::ChildElements() const
{
    return SelectXPath(L"*");
}

Node Node::Clone() const
{
    com::Ptr<IXMLDOMNode> copy;
    com::Check(Dom().cloneNode(VARIANT_TRUE, copy.GetAddressOf()));
    return Wrap(copy);
}

Node Node::Append(const Node& child) const
{
    return InsertBefore(child, {});
}

Node Node::InsertBefore(const Node& child, const Node& successor) const
{
    const com::Variant position = successor ? com::Variant(static_cast<IUnknown*>(&successor.Dom())) : com::Variant();
    com::Ptr<IXMLDOMNode> inserted;
    // The Node that Import returns lives until the end of this statement, which keeps the pointer
    // valid during the call.
    com::Check(Dom().insertBefore(&Import(child).Dom(), position, inserted.GetAddressOf()));
    return Wrap(inserted);
}

Node Node::Replace(const Node& child, const Node& replacement) const
{
    const Node inserted = Import(replacement);
    com::Ptr<IXMLDOMNode> replaced;
    com::Check(Dom().replaceChild(&inserted.Dom(), &child.Dom(), replaced.GetAddressOf()));
    // replaceChild hands out the node that left the tree. The one that went in may be a copy that
    // still carries another document's state, so it is wrapped again with this one's.
    return Wrap(&inserted.Dom());
}

// Under Wine a moved element goes on pointing at the declarations of the document that it left. A copy that stands
// alone has its own.
Node Node::Import(const Node& node) const
{
    if (node.m_document == m_document)
        return node;
    // Xml writes the inherited declarations into the text, so the parsed copy has them itself. If
    // that text doesn't parse, Root throws on the empty document.
    return node.IsElement() ? Document::Parse(node.Xml()).Root().Clone() : node.Clone();
}

void Node::Remove(const Node& child) const
{
    com::Ptr<IXMLDOMNode> removed;
    com::Check(Dom().removeChild(&child.Dom(), removed.GetAddressOf()));
}

} // namespace xml
