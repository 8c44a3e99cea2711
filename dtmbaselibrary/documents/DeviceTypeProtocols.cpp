#include "dtmbaselibrary/documents/DeviceType.h"

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

#include <algorithm>

namespace {

std::vector<xml::Node> SelectCategories(const xml::Node& deviceType, CommunicationType type)
{
    return deviceType.SelectAll(L".//fdt:BusCategory[fdt:CommunicationTypeEntry/@communicationType='" +
                                CommunicationTypeToString(type) + L"']");
}

std::wstring WriteProtocols(const CLocation& location, const std::vector<xml::Node>& categories)
{
    if (categories.empty())
        throw CBaseException(location, ErrorCode::NoProtocols);
    std::wstring text = L"<?xml version='1.0'?><FDT xmlns='x-schema:DTMProtocolsSchema.xml' "
                        L"xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:BusCategories>";
    for (const xml::Node& category : categories)
        text += category.Xml();
    return text + L"</fdt:BusCategories></FDT>";
}

} // namespace

bool CDeviceType::HasProtocol(const std::wstring& protocolId) const
{
    return std::ranges::any_of(
        Element("CDeviceType::HasProtocol").SelectAll(L".//fdt:BusCategory/@busCategory"),
        [&](const xml::Node& category) { return CStringUtilities::Equals(category.Value(), protocolId, true); });
}

std::wstring CDeviceType::ExtractSupportedProtocols() const
{
    const CLocation location = "CDeviceType::ExtractSupportedProtocols";
    return WriteProtocols(location, SelectCategories(Element(location), CommunicationType::Supported));
}

std::wstring CDeviceType::ExtractRequiredProtocols()
{
    const CLocation location = "CDeviceType::ExtractRequiredProtocols";
    const xml::Node& element = Element(location);
    std::vector<xml::Node> categories = SelectCategories(element, CommunicationType::Required);
    for (const xml::Node& category : element.SelectAll(L".//fdt:BusCategory[not(fdt:CommunicationTypeEntry)]")) {
        PrependCommunicationType(category, CommunicationType::Required);
        categories.push_back(category);
    }
    std::wstring text = WriteProtocols(location, categories);
    GetXMLLoader().Validate(location, text);
    return text;
}
