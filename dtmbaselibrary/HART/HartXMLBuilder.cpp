/*
 * Builds the answers to HART requests by joining strings: each function writes its element and
 * Root wraps it in the FDT element with the namespaces. The functions keep no state, so calls
 * don't depend on each other. Connect and disconnect answers begin with the XML declaration; data
 * exchange answers go out without it.
 */
#include "dtmbaselibrary/HART/HartXMLBuilder.h"

#include "platform/xml/Escape.h"

// Every HART command ends here, so the answers are written as text, without a DOM.
namespace {

using xml::Attribute;

constexpr wchar_t Declaration[] = L"<?xml version=\"1.0\"?>";

// Elements without a prefix fall into the HART communication schema, the default namespace here;
// names from the data types schema need the fdt prefix. The content must already be well-formed,
// since it is inserted as it stands.
std::wstring Root(const std::wstring& content)
{
    return L"<FDT xmlns=\"x-schema:FDTHARTCommunicationSchema.xml\" xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" +
           content + L"</FDT>";
}

} // namespace

std::wstring CHartXMLBuilder::CreateConnectResponse(const std::wstring& tag, std::uint8_t preambleCount,
                                                    bool primaryMaster, const std::wstring& reference,
                                                    std::uint8_t shortAddress)
{
    return Declaration +
           Root(L"<ConnectResponse" + Attribute(L"fdt:tag", tag) + Attribute(L"preambleCount", preambleCount) +
                Attribute(L"primaryMaster", primaryMaster) + Attribute(L"communicationReference", reference) +
                L"><ShortAddress" + Attribute(L"shortAddress", shortAddress) + L"/></ConnectResponse>");
}

std::wstring CHartXMLBuilder::CreateDisconnectResponse(const std::wstring& reference)
{
    return Declaration + Root(L"<DisconnectResponse" + Attribute(L"communicationReference", reference) + L"/>");
}

// The status value goes into one of two elements. With isCommandResponse false it is written as
// CommunicationStatus, and no CommandResponse appears.
std::wstring CHartXMLBuilder::CreateDataExchangeResponse(std::uint8_t commandNumber, const std::wstring& reference,
                                                         const HartReplyStatus& status, const std::wstring& byteArray)
{
    const wchar_t* kind = status.isCommandResponse ? L"CommandResponse" : L"CommunicationStatus";
    // The sum runs from left to right, so the bare pointer kind is appended to a string that
    // already exists.
    return Root(L"<DataExchangeResponse" + Attribute(L"commandNumber", commandNumber) +
                Attribute(L"communicationReference", reference) + L"><fdt:CommunicationData" +
                Attribute(L"byteArray", byteArray) + L"/><Status" + Attribute(L"deviceStatus", status.deviceStatus) +
                L"><" + kind + Attribute(L"value", status.value) + L"/></Status></DataExchangeResponse>");
}
