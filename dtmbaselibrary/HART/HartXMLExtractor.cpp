/*
 * Reads values out of HART requests with XPath queries, leaving loading and node access to the
 * base class. The constructor gives the base the namespace prefixes and this class's own location
 * names.
 */
#include "dtmbaselibrary/HART/HartXMLExtractor.h"

namespace {

// One table, built on first use, serves all extractors.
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

CHartXMLExtractor::CHartXMLExtractor()
    : CXMLExtractor({"CHartXMLExtractor::LoadXML", "CHartXMLExtractor::Contains", "CHartXMLExtractor::GetNode"},
                    HartNamespaces())
{}

std::wstring CHartXMLExtractor::GetByteArray() const
{
    // The attribute may be missing, in which case the node tests false and the text is empty. The
    // query needs no prefix, because an unprefixed attribute belongs to no namespace.
    const xml::Node node = GetNode(L"//@byteArray", Presence::Optional);
    return node ? node.Value() : std::wstring();
}

std::uint8_t CHartXMLExtractor::GetCommandNumber() const
{
    return GetByte(L"//@commandNumber");
}

std::uint8_t CHartXMLExtractor::GetShortAddress() const
{
    return GetByte(L"//@shortAddress");
}
