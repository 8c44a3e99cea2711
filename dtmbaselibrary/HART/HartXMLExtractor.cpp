#include "dtmbaselibrary/HART/HartXMLExtractor.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

namespace {

const CNamespaceManager& HartNamespaces()
{
    static const CNamespaceManager namespaces{
        {L"fdt", FdtNamespace::DataTypes},
        {L"fdthart", L"x-schema:FDTHARTCommunicationSchema.xml"},
        {L"dtmInfo", FdtNamespace::Information},
        {L"dt", L"urn:schemas-microsoft-com:datatypes"},
        {L"hartident", L"x-schema:FDTHARTIdentSchema.xml"},
        {L"ident", L"x-schema:DTMIdentSchema.xml"},
        {L"appId", FdtNamespace::ApplicationId},
    };
    return namespaces;
}

} // namespace

void CHartXMLExtractor::LoadXML(const std::wstring& request)
{
    m_document = RethrowErrors("CHartXMLExtractor::LoadXML", [&] {
        return GetXMLLoader().LoadFromString(request, Validation::Off, HartNamespaces());
    });
}

bool CHartXMLExtractor::Contains(const std::wstring& query) const
{
    return static_cast<bool>(Select("CHartXMLExtractor::Contains", query));
}

xml::Node CHartXMLExtractor::GetNode(const std::wstring& query, Presence presence) const
{
    const CLocation location = "CHartXMLExtractor::GetNode";
    xml::Node node = Select(location, query);
    if (!node && presence == Presence::Required)
        throw CBaseException(location, ErrorCode::MissingAttribute, query);
    return node;
}

std::wstring CHartXMLExtractor::GetByteArray() const
{
    const xml::Node node = GetNode(L"//@byteArray", Presence::Optional);
    return node ? node.Value() : std::wstring();
}

std::wstring CHartXMLExtractor::GetCommunicationReference() const
{
    return GetNode(L"//@communicationReference", Presence::Required).Value();
}

std::uint8_t CHartXMLExtractor::GetCommandNumber() const
{
    return GetByte(L"//@commandNumber");
}

std::uint8_t CHartXMLExtractor::GetShortAddress() const
{
    return GetByte(L"//@shortAddress");
}

xml::Node CHartXMLExtractor::Select(const CLocation& location, const std::wstring& query) const
{
    if (!m_document)
        throw CBaseException(location, ErrorCode::NotInitialized);
    return m_document.Select(query);
}

std::uint8_t CHartXMLExtractor::GetByte(const std::wstring& query) const
{
    const com::Bstr text(GetNode(query, Presence::Required).Value());
    BYTE value = 0;
    com::Check(VarUI1FromStr(text, LOCALE_INVARIANT, 0, &value));
    return value;
}
