#pragma once

#include "dtmbaselibrary/foundation/XMLLoader.h"

// Walks the values that a query selects in a text: load, then GetValue after each successful MoveNext.
class CXMLNodeIterator {
public:
    void LoadXML(const std::wstring& text, const std::wstring& query, Validation validation,
                 const CNamespaceManager& namespaces = GetNullNamespaceManager());
    // Starts over.
    void SelectNodes();
    bool MoveNext();
    std::wstring GetValue() const;

private:
    xml::Document m_document;
    std::wstring m_query;
    std::vector<xml::Node> m_nodes;
    size_t m_next = 0;
    xml::Node m_current;
};
