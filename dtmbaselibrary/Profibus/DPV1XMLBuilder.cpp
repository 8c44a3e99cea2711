/*
 * Builds DPV1 messages by string concatenation, from the inside out: first the attribute list,
 * then the single message element, then the FDT envelope around it. The helpers in the unnamed
 * namespace hold the parts that messages share, so a station, a record, a reference or an outcome
 * is spelled the same way wherever it occurs. Only the two connect messages read the stored
 * version; the others depend on their arguments alone and are therefore static.
 */
#include "dtmbaselibrary/Profibus/DPV1XMLBuilder.h"

#include "platform/xml/Escape.h"

namespace {

using xml::Attribute;

constexpr SchemaVersion ExtendedVersion{1, 2, 1, 0};
constexpr wchar_t NoError[] = L"000000";

// The attributes follow the name directly, so their text must bring its own leading space. Content
// goes in unescaped and has to be finished markup; when it is empty, the element closes itself.
std::wstring Element(const std::wstring& name, const std::wstring& attributes, const std::wstring& content = {})
{
    return L"<" + name + attributes + (content.empty() ? L"/>" : L">" + content + L"</" + name + L">");
}

std::wstring Document(const std::wstring& name, const std::wstring& attributes, const std::wstring& content = {})
{
    // The message element lies in the default namespace. The prefixes fdt and fdtparam are
    // declared here because the system tag, the communication data and the slave addresses use
    // them.
    return L"<?xml version=\"1.0\"?><FDT xmlns=\"x-schema:FDTProfibusDPV1CommunicationSchema.xml\""
           L" xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" xmlns:fdtparam=\"x-schema:DTMParameterSchema.xml\">" +
           Element(name, attributes, content) + L"</FDT>";
}

std::wstring Attributes(DPV1Station station)
{
    return Attribute(L"api", station.api) + Attribute(L"busAddress", station.busAddress);
}

std::wstring Attributes(DPV1Record record)
{
    return Attribute(L"slot", record.slot) + Attribute(L"index", record.index);
}

std::wstring Reference(const std::wstring& reference)
{
    return Attribute(L"communicationReference", reference);
}

std::wstring Outcome(const std::wstring& reference, const std::wstring& errorCode)
{
    // A response carries an error code in any case: an empty argument becomes 000000, while a
    // given code is passed on as it is.
    return Reference(reference) + Attribute(L"errorCode", errorCode.empty() ? NoError : errorCode);
}

std::wstring Data(ByteSpan data)
{
    // The element is written for empty data too, so a read response that reports an error still
    // contains it.
    return Element(L"fdt:CommunicationData", Attribute(L"byteArray", CConversions::to_hex_string(data)));
}

} // namespace

std::wstring CDPV1XMLBuilder::CreateConnectRequest(DPV1Station station, const std::wstring& systemTag) const
{
    // An older version or an empty tag leaves the attribute out and raises no error.
    const bool hasTag = m_version >= ExtendedVersion && !systemTag.empty();
    return Document(L"ConnectRequest", Attributes(station) + (hasTag ? Attribute(L"fdt:systemTag", systemTag) : L""));
}

std::wstring CDPV1XMLBuilder::CreateDisconnectRequest(DPV1Station station, const std::wstring& reference)
{
    return Document(L"DisconnectRequest", Attributes(station) + Reference(reference));
}

std::wstring CDPV1XMLBuilder::CreateReadRequest(DPV1Record record, const std::wstring& reference)
{
    return Document(L"ReadRequest", Attributes(record) + Reference(reference));
}

std::wstring CDPV1XMLBuilder::CreateWriteRequest(DPV1Record record, const std::wstring& reference, ByteSpan data)
{
    return Document(L"WriteRequest", Attributes(record) + Reference(reference), Data(data));
}

std::wstring CDPV1XMLBuilder::CreateConnectResponse(DPV1Station station, const std::wstring& reference,
                                                    ByteSpan redundantAddresses, const std::wstring& errorCode) const
{
    std::wstring addresses;
    // One element for each address, in the order given: two addresses give two SlaveAddress
    // elements inside one redundantAddresses.
    for (const std::uint8_t address : redundantAddresses)
        addresses += Element(L"fdtparam:SlaveAddress", Attribute(L"slaveAddress", address));
    // Testing the joined text keeps an empty redundantAddresses element out of the message when
    // there are no addresses.
    const bool hasAddresses = m_version >= ExtendedVersion && !addresses.empty();
    return Document(L"ConnectResponse", Attributes(station) + Outcome(reference, errorCode),
                    hasAddresses ? Element(L"redundantAddresses", L"", addresses) : L"");
}

std::wstring CDPV1XMLBuilder::CreateDisconnectResponse(DPV1Station station, const std::wstring& reference,
                                                       const std::wstring& errorCode)
{
    return Document(L"DisconnectResponse", Attributes(station) + Outcome(reference, errorCode));
}

std::wstring CDPV1XMLBuilder::CreateReadResponse(DPV1Record record, const std::wstring& reference, ByteSpan data,
                                                 const std::wstring& errorCode)
{
    return Document(L"ReadResponse", Attributes(record) + Outcome(reference, errorCode), Data(data));
}

std::wstring CDPV1XMLBuilder::CreateWriteResponse(DPV1Record record, const std::wstring& reference,
                                                  const std::wstring& errorCode)
{
    return Document(L"WriteResponse", Attributes(record) + Outcome(reference, errorCode));
}
