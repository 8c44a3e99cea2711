#pragma once

#include "platform/xml/Document.h"

// Writes a document from the top down: each new element goes under the current one and becomes current.
class CXMLDocumentBuilder {
public:
    CXMLDocumentBuilder();
    CXMLDocumentBuilder(xml::Document document, xml::Node current);

    void AddElement(std::wstring_view name, std::wstring_view namespaceUri);
    void AddPlainElement(std::wstring_view name);
    void SetAttribute(std::wstring_view name, std::wstring_view value);
    void MoveToParent();

    std::wstring GetXML() const;

private:
    xml::Document m_document;
    xml::Node m_current;
};
