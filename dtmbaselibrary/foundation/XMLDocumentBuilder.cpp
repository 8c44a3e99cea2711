/*
 * Keeps a document and a current node: AddElement descends, MoveToParent climbs, and SetAttribute
 * writes to whichever node is current, so an element's attributes are set before its first child
 * is added or after climbing back to it.
 */
#include "dtmbaselibrary/foundation/XMLDocumentBuilder.h"

CXMLDocumentBuilder::CXMLDocumentBuilder()
{
    // Without a document the first use throws.
    com::Guard([this] { m_document = xml::Document::Create(); });
}

CXMLDocumentBuilder::CXMLDocumentBuilder(xml::Document document, xml::Node current)
    : m_document(std::move(document)), m_current(std::move(current))
{}

void CXMLDocumentBuilder::AddElement(std::wstring_view name, std::wstring_view namespaceUri)
{
    // With no current node the element goes directly under the document, as its root.
    m_current = (m_current ? m_current : m_document).Append(m_document.CreateElement(name, namespaceUri));
}

void CXMLDocumentBuilder::AddPlainElement(std::wstring_view name)
{
    AddElement(name, {});
}

void CXMLDocumentBuilder::SetAttribute(std::wstring_view name, std::wstring_view value)
{
    m_current.SetAttribute(name, value);
}

void CXMLDocumentBuilder::MoveToParent()
{
    if (m_current)
        m_current = m_current.Parent();
}

std::wstring CXMLDocumentBuilder::GetXML() const
{
    return m_document.Xml();
}
