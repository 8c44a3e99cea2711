/*
 * Holds the query's matches as a list, with m_next as the index of the node that the next MoveNext
 * makes current.
 */
#include "dtmbaselibrary/foundation/XMLNodeIterator.h"

void CXMLNodeIterator::LoadXML(const std::wstring& text, const std::wstring& query, Validation validation,
                               const CNamespaceManager& namespaces)
{
    m_document = GetXMLLoader().LoadFromString(text, validation, namespaces);
    m_query = query;
    SelectNodes();
}

void CXMLNodeIterator::SelectNodes()
{
    m_nodes = m_document.SelectAll(m_query);
    m_next = 0;
    m_current = {};
}

bool CXMLNodeIterator::MoveNext()
{
    // Past the end the current node becomes empty and m_next stays, so further calls keep
    // returning false.
    m_current = m_next < m_nodes.size() ? m_nodes[m_next++] : xml::Node();
    return static_cast<bool>(m_current);
}

std::wstring CXMLNodeIterator::GetValue() const
{
    return m_current.Value();
}
