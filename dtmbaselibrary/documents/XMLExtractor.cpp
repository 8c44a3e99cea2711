#include "dtmbaselibrary/documents/XMLExtractor.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

void CXMLExtractor::LoadXML(const std::wstring& text)
{
    m_document = RethrowErrors(m_names.loadXml,
                               [&] { return GetXMLLoader().LoadFromString(text, Validation::Off, m_namespaces); });
}

bool CXMLExtractor::Contains(const std::wstring& query) const
{
    return static_cast<bool>(Select(m_names.contains, query));
}

xml::Node CXMLExtractor::GetNode(const std::wstring& query, Presence presence) const
{
    xml::Node node = Select(m_names.getNode, query);
    if (!node && presence == Presence::Required)
        throw CBaseException(m_names.getNode, ErrorCode::MissingAttribute, query);
    return node;
}

std::wstring CXMLExtractor::GetCommunicationReference() const
{
    return GetValue(L"//@communicationReference");
}

std::wstring CXMLExtractor::GetValue(const std::wstring& query) const
{
    return GetNode(query, Presence::Required).Value();
}

std::uint8_t CXMLExtractor::GetByte(const std::wstring& query) const
{
    BYTE value = 0;
    com::Check(VarUI1FromStr(com::Bstr(GetValue(query)), LOCALE_INVARIANT, 0, &value));
    return value;
}

xml::Node CXMLExtractor::Select(const char* method, const std::wstring& query) const
{
    if (!m_document)
        throw CBaseException(method, ErrorCode::NotInitialized);
    return m_document.Select(query);
}
