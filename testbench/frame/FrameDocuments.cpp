/*
 * Builds the XML that a frame hands to a DTM and reads values out of the XML that comes back. The
 * builders put their content into the common FDT root by joining strings, so text from a caller is
 * escaped before it goes in. The readers parse the whole document first and throw when it isn't
 * XML.
 */
#include "testbench/frame/FrameDocuments.h"

#include "platform/xml/Document.h"
#include "platform/xml/Escape.h"
#include "testbench/frame/Utf8.h"

#include <array>
#include <stdexcept>

namespace testbench {
namespace {

// In the order of UserLevel, whose value is the index: Maintenance is 2 and gives "maintenance". A
// new level needs its name at the same position, or at() throws.
constexpr std::array UserLevelNames = {L"observer", L"operator", L"maintenance", L"planningEngineer"};

xml::Document Parse(const std::wstring& text)
{
    auto document = xml::Document::Parse(text);
    if (!document)
        throw std::runtime_error("Not an XML document: \"" + ToUtf8(text) + '"');
    return document;
}

} // namespace

std::wstring FdtDocument(const std::wstring& schema, const std::wstring& content, const std::wstring& attributes)
{
    // The leading space separates the attribute from the element name. Schema "DTMProtocolsSchema"
    // becomes xmlns='x-schema:DTMProtocolsSchema.xml'.
    const std::wstring defaultNamespace = schema.empty() ? L"" : L" xmlns='x-schema:" + schema + L".xml'";
    return L"<?xml version='1.0'?><FDT" + defaultNamespace + L" xmlns:fdt='x-schema:FDTDataTypesSchema.xml' " +
           attributes + L">" + content + L"</FDT>";
}

std::wstring VersionDocument(FdtVersion version)
{
    const std::wstring release = version == FdtVersion::Fdt121 ? L"1" : L"0";
    return FdtDocument(L"", L"<FDTVersion major='1' minor='2' release='" + release + L"' build='0'/>");
}

std::wstring UserInformationDocument(UserLevel level)
{
    const std::wstring name = UserLevelNames.at(static_cast<size_t>(level));
    return FdtDocument(L"FDTUserInformationSchema", L"<FDTUserInformation userLevel='" + name + L"'/>");
}

std::wstring OperationPhaseDocument(const std::wstring& phase)
{
    return FdtDocument(L"FDTOperationPhaseSchema", L"", L"operationPhase='" + xml::Escape(phase) + L"'");
}

std::wstring FunctionCallDocument(long functionId)
{
    // The content uses the func prefix, so the root has to declare it through the attributes
    // argument.
    return FdtDocument(L"DTMFunctionCallSchema",
                       L"<FDTFunctionCall func:functionId='" + std::to_wstring(functionId) + L"'/>",
                       L"xmlns:func='x-schema:DTMFunctionsSchema.xml'");
}

std::wstring ScanRequestDocument(const std::wstring& protocolId)
{
    return FdtDocument(L"",
                       L"<ScanRequest fdt:busCategory='" + xml::Escape(protocolId) + L"' scanMode='allAddresses'/>");
}

std::wstring ChildNodesDocument(std::span<const std::wstring> systemTags)
{
    std::wstring content;
    for (const std::wstring& systemTag : systemTags)
        content += L"<DtmSystemTag systemTag='" + xml::Escape(systemTag) + L"'/>";
    return FdtDocument(L"", content);
}

std::wstring DeviceTypeDocument(const std::wstring& information)
{
    const xml::Node deviceType = Parse(information).Select(L"//fdt:DtmDeviceType");
    if (!deviceType)
        throw std::runtime_error("The DTM's information names no device type");
    return FdtDocument(L"", deviceType.Xml());
}

std::wstring ValueOf(const std::wstring& document, const std::wstring& query)
{
    // An element yields its text and an attribute such as //@slot its value. No match gives an
    // empty string, which looks the same as an empty value.
    const xml::Node node = Parse(document).Select(query);
    if (!node)
        return {};
    return node.IsElement() ? node.Text() : node.Value();
}

} // namespace testbench
