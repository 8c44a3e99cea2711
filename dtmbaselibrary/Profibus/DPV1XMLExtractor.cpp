/*
 * Answers each getter with an XPath query on the loaded message, run by the base class. The
 * queries search at any depth, so one getter serves requests and responses alike, whichever
 * element bears the attribute.
 */
#include "dtmbaselibrary/Profibus/DPV1XMLExtractor.h"

namespace {

const CNamespaceManager& Dpv1Namespaces()
{
    // Built on first use and then shared by the extractors. A query finds nodes by namespace, so a
    // message may use other prefixes than these.
    static const CNamespaceManager namespaces{
        {L"dt", L"urn:schemas-microsoft-com:datatypes"},   {L"fdt", FdtNamespace::DataTypes},
        {L"appId", FdtNamespace::ApplicationId},           {L"profibusident", L"x-schema:FDTProfibusIdentSchema.xml"},
        {L"fdtparam", L"x-schema:DTMParameterSchema.xml"},
    };
    return namespaces;
}

} // namespace

CDPV1XMLExtractor::CDPV1XMLExtractor()
    : CXMLExtractor({"CDPV1XMLExtractor::LoadXML", "CDPV1XMLExtractor::Contains", "CDPV1XMLExtractor::GetNode"},
                    Dpv1Namespaces())
{}

bool CDPV1XMLExtractor::HasCommunicationError() const
{
    return Contains(L"//fdt:CommunicationError");
}

std::wstring CDPV1XMLExtractor::GetByteArray() const
{
    return GetValue(L"//@byteArray");
}

std::wstring CDPV1XMLExtractor::GetErrorCode() const
{
    return GetValue(L"//@errorCode");
}

std::uint8_t CDPV1XMLExtractor::GetSlot() const
{
    return GetByte(L"//@slot");
}

std::uint8_t CDPV1XMLExtractor::GetIndex() const
{
    return GetByte(L"//@index");
}

std::uint8_t CDPV1XMLExtractor::GetBusAddress() const
{
    return GetByte(L"//@busAddress");
}

std::uint8_t CDPV1XMLExtractor::GetApi() const
{
    std::uint8_t api = 0;
    // Guard keeps a failure from the caller. An api of 0 in the message and a missing one
    // therefore look the same.
    com::Guard([&] { api = GetByte(L"//@api"); });
    return api;
}
