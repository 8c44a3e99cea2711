#include "VormoDTMCommon/ethernet/EthernetDTM.h"

#include "dtmbaselibrary/documents/DTMParameterDocument.h"

namespace {

constexpr ViewItem AddressItem{L"IPAddress", L"Controller IP Address"};
constexpr ViewItem PortItem{L"PortNumber", L"Port"};
constexpr int TagLength = 50;
constexpr int PortLength = 20;

} // namespace

EthernetDTM::EthernetDTM(const DeviceIdentity& identity, ChannelTable channels)
    : VormoDTMBase(identity, std::move(channels))
{
    Edits().Add(AddressItem, m_controllerAddress);
    Edits().Add(PortItem, m_port, [](const std::wstring& text) { return ParsePort(text).has_value(); });
}

void EthernetDTM::InitializeDataSet()
{
    VormoDTMBase::InitializeDataSet();
    Persist(m_controllerAddress, L"192.168.15.1");
    Persist(m_port, L"1234");
}

std::wstring EthernetDTM::GetConnectionDescription() const
{
    return Labelled(AddressItem, m_controllerAddress.GetValue()) + L"\n" + Labelled(PortItem, m_port.GetValue()) +
           L"\n";
}

void EthernetDTM::Callback_GetDTMInformation(CDTMInformationDocument& document)
{
    Log(LogLevel::Trace, In("Callback_GetDTMInformation"), L"..... Warning ..... entering Callback_GetDTMInformation");
    VormoDTMBase::Callback_GetDTMInformation(document);
}

bool EthernetDTM::Callback_SetCommunication()
{
    if (ConfigureDriver() && GetDriver().Execute()) {
        GetJobHandler().Start(weak_from_this());
        return true;
    }
    Notification().SignalError(L"Error on connection to " + GetDeviceTypeName() + L" with the current parameters:\n" +
                               GetConnectionDescription() + L"Please check the network and settings.");
    return false;
}

bool EthernetDTM::ConfigureDriver()
{
    const std::optional<Ipv4Address> address = ParseIpv4Address(m_controllerAddress.GetValue());
    const std::optional<std::uint16_t> port = ParsePort(m_port.GetValue());
    if (!address || !port)
        return false;
    GetDriver().SetTarget({*address, *port});
    return true;
}

bool EthernetDTM::Callback_SetParameterDocument(CDTMParameterDocument& document)
{
    SetTag(document.GetTagToStore());
    Log(LogLevel::Trace, In("Callback_SetParameterDocument"), Labelled(TagItem, Callback_GetTag()) + L".");
    return true;
}

std::wstring EthernetDTM::GetConnectionLayoutXML() const
{
    return TextControlXML(1, TagItem, Editable::No, TagLength) + IPAddressControlXML(2, AddressItem) +
           TextControlXML(3, PortItem, Editable::Yes, PortLength);
}

void EthernetDTM::WriteViewData(CViewDataDocument& document) const
{
    Edits().WriteTo(document, TagItem);
    WriteIdentification(document);
    Edits().WriteTo(document, AddressItem);
    Edits().WriteTo(document, PortItem);
    // This makes the page say why Apply refuses. It isn't always there because it would also refuse 0x4D2.
    if (Edits().HasInvalidEdit(PortItem))
        document.AddNumericRangeValidator(1, UINT16_MAX);
}

std::wstring EthernetDTM::CreateDeviceIdentification(const std::wstring& supportLevel)
{
    return L"<?xml version='1.0' ?><FDT xmlns:DevId='x-schema:FDTHARTDeviceTypeIdentSchema.xml'"
           L" xmlns:hartident='x-schema:FDTHARTIdentSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'"
           L" xmlns:ident='x-schema:DTMIdentSchema.xml'>"
           L"    <DevId:DeviceIdentifications fdt:busCategory='" +
           std::wstring(ProtocolId::Hart) +
           L"'>"
           L"         <DevId:DeviceIdentification hartident:idDTMSupportLevel='" +
           supportLevel +
           L"'>"
           L"             <DevId:IdBusProtocol hartident:busProtocol='HART'/>"
           L"             <DevId:IdTypeID hartident:identNumber='A030'/>"
           L"         </DevId:DeviceIdentification>"
           L"    </DevId:DeviceIdentifications></FDT>";
}
