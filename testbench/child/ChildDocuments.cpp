/*
 * Builds XML documents by joining strings from the inside out: finished attributes and inner
 * elements are passed to the Element that encloses them, and FdtDocument wraps the result. Where
 * the two protocols differ, the builder chooses the form from the child's options; command
 * requests exist only for HART and record requests only for PROFIBUS. Nothing here declares the
 * fdt prefix, so the wrapping document has to.
 */
#include "testbench/child/ChildDocuments.h"

#include "platform/xml/Escape.h"
#include "testbench/frame/FrameDocuments.h"

namespace testbench {
namespace {

constexpr wchar_t HartSchema[] = L"FDTHARTCommunicationSchema";
constexpr wchar_t ProfibusSchema[] = L"FDTProfibusDPV1CommunicationSchema";

// Brings its own leading blank, so attributes can be joined with + and put right behind an
// element's name. Values are escaped here, so callers pass them raw; names are written as given.
std::wstring Attribute(const std::wstring& name, const std::wstring& value)
{
    return L" " + name + L"='" + xml::Escape(value) + L"'";
}

// Writes the number in decimal. A std::uint8_t argument widens to unsigned, so slot 1 becomes "
// slot='1'" and not a character.
std::wstring Attribute(const std::wstring& name, unsigned value)
{
    return Attribute(name, std::to_wstring(value));
}

// The content goes in unescaped, so it must be finished markup. Empty content gives a self-closing
// element.
std::wstring Element(const std::wstring& name, const std::wstring& attributes, const std::wstring& content = {})
{
    return L"<" + name + attributes + (content.empty() ? L"/>" : L">" + content + L"</" + name + L">");
}

std::wstring Reference(const std::wstring& reference)
{
    return Attribute(L"communicationReference", reference);
}

std::wstring Station(const ChildOptions& child)
{
    return Attribute(L"api", 0U) + Attribute(L"busAddress", child.address);
}

std::wstring Record(std::uint8_t slot, std::uint8_t index)
{
    return Attribute(L"slot", slot) + Attribute(L"index", index);
}

std::wstring Data(std::span<const std::uint8_t> data)
{
    constexpr std::wstring_view digits = L"0123456789ABCDEF";
    std::wstring text;
    // Two digits for each byte, leading zero included: 0x1F gives 31 / 16 = 1 and 31 % 16 = 15, so
    // "1F", and 5 gives "05". A reader can then split the text into pairs.
    for (const std::uint8_t byte : data)
        text += {digits[byte / digits.size()], digits[byte % digits.size()]};
    return Element(L"fdt:CommunicationData", Attribute(L"byteArray", text));
}

std::wstring DeviceType(const ChildOptions& child)
{
    // Without a communication type the entry is left out altogether, and the category closes
    // itself.
    const std::wstring entry =
        child.communicationType.empty()
            ? L""
            : Element(L"fdt:CommunicationTypeEntry", Attribute(L"communicationType", child.communicationType));
    const std::wstring category =
        Element(L"fdt:BusCategory", Attribute(L"busCategory", ProtocolId(child.protocol)), entry);
    return Element(L"fdt:DtmDeviceType", L"",
                   Element(L"fdt:VersionInformation", Attribute(L"name", child.name)) +
                       Element(L"fdt:BusCategories", L"", category));
}

std::wstring BusAddress(const ChildOptions& child)
{
    // HART has a slave address alone; PROFIBUS adds a master configuration part, fixed at 0.
    if (child.protocol == Protocol::Hart)
        return Element(L"SlaveAddress", Attribute(L"slaveAddress", child.address));
    return Element(L"MasterSlaveBus",
                   Attribute(L"busAddress", child.address) + Attribute(L"busMasterConfigurationPart", 0U));
}

} // namespace

const wchar_t* ProtocolId(Protocol protocol)
{
    return protocol == Protocol::Hart ? HartProtocolId : ProfibusProtocolId;
}

std::wstring ConnectRequest(const ChildOptions& child)
{
    if (child.protocol == Protocol::Profibus)
        return FdtDocument(ProfibusSchema, Element(L"ConnectRequest", Station(child)));
    // HART puts the address in an inner element and the tag on the request, where PROFIBUS has
    // only the station's attributes.
    const std::wstring address = Element(L"ShortAddress", Attribute(L"shortAddress", child.address));
    return FdtDocument(HartSchema, Element(L"ConnectRequest", Attribute(L"fdt:tag", child.tag), address));
}

std::wstring DisconnectRequest(const ChildOptions& child, const std::wstring& reference)
{
    // PROFIBUS repeats the station beside the reference; for HART the reference is enough.
    if (child.protocol == Protocol::Profibus)
        return FdtDocument(ProfibusSchema, Element(L"DisconnectRequest", Station(child) + Reference(reference)));
    return FdtDocument(HartSchema, Element(L"DisconnectRequest", Reference(reference)));
}

std::wstring AbortRequest(const std::wstring& reference)
{
    // The schema name is empty because one form of abort serves both protocols.
    return FdtDocument(L"", Element(L"Abort", Reference(reference)));
}

std::wstring CommandRequest(const std::wstring& reference, std::uint8_t command, std::span<const std::uint8_t> data)
{
    // A command without data has no CommunicationData element, whereas WriteRequest writes one
    // even for an empty span, with an empty byteArray.
    return FdtDocument(HartSchema,
                       Element(L"DataExchangeRequest", Attribute(L"commandNumber", command) + Reference(reference),
                               data.empty() ? L"" : Data(data)));
}

std::wstring ReadRequest(const std::wstring& reference, std::uint8_t slot, std::uint8_t index)
{
    return FdtDocument(ProfibusSchema, Element(L"ReadRequest", Record(slot, index) + Reference(reference)));
}

std::wstring WriteRequest(const std::wstring& reference, std::uint8_t slot, std::uint8_t index,
                          std::span<const std::uint8_t> data)
{
    return FdtDocument(ProfibusSchema,
                       Element(L"WriteRequest", Record(slot, index) + Reference(reference), Data(data)));
}

std::wstring ParameterDocument(const ChildOptions& child)
{
    const std::wstring device =
        Element(L"DtmDevice", Attribute(L"fdt:tag", child.tag), Element(L"BusInformation", L"", BusAddress(child)));
    // The device type and the device are siblings, in this order. The last argument is ready
    // attribute text that doesn't pass through Attribute, so it must be valid as it stands.
    return FdtDocument(L"DTMParameterSchema", DeviceType(child) + device,
                       L"fdt:storageState='persistent' fdt:dataSetState='default'");
}

} // namespace testbench
