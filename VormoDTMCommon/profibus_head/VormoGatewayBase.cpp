#include "VormoDTMCommon/profibus_head/VormoGatewayBase.h"

#include "dtmbaselibrary/documents/DTMParameterDocument.h"
#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/persistence/PersistenceManager.h"

#include <optional>

namespace profibus_head {
namespace {

constexpr DeviceIdentity Identity{
    .className = "VormoGatewayBase",
    .dtmName = L"ZB9021 PROFIBUS Gateway DTM",
    .deviceTypeName = L"ZB9021 PROFIBUS Remote",
    .deviceTypeId = L"6D19026F-C6C5-4CD8-909C-D12D2FBC9BF7",
    .dataSetFormatId = L"7E6D735C-A466-4243-80C5-BE778CA677C8",
    .guiProgId = L"HalvexGUI.ParameterView",
    .navigationLabel = L"ZB9021 PROFIBUS",
    .iniPath = L"C:\\CaltaProfibusRemoteDTM.ini",
    .logFileName = L"CaltaProfibusRemoteDTM.log",
};

constexpr wchar_t IdentNumber[] = L"0BB0";
constexpr ViewItem AddressItem{L"deviceAddress", L"Address"};
constexpr long MaximumStationAddress = 125;
// A channel is addressed by its DPV1 index.
constexpr std::uint8_t FirstChannel = 1;

// No value for a text that is no number from 0 to 255.
std::optional<std::uint8_t> ByteOf(const std::wstring& text)
{
    std::optional<std::uint8_t> value;
    com::Guard([&] { value = CConversions::to_byte(text); });
    return value;
}

bool IsStationAddress(const std::wstring& text)
{
    const std::optional<std::uint8_t> address = ByteOf(text);
    return address && *address <= MaximumStationAddress;
}

} // namespace

VormoGatewayBase::VormoGatewayBase(IClock& clock)
    : VormoDTMBase(Identity, CreateHartChannelTable(FirstChannel)),
      m_driver(Status(), InterfaceAccess(), m_busInformation, clock), m_jobHandler(Status(), Notification(), m_driver)
{
    Edits().Add({
        .item = AddressItem,
        .load = [this] { return CConversions::to_string(m_busInformation.GetBusAddress()); },
        .store = [this](const std::wstring& text) { m_busInformation.SetBusAddress(CConversions::to_byte(text)); },
        .isValid = IsStationAddress,
        // A text that is no number counts as an edit, so that the page can still show it.
        .isStored = [this](const std::wstring& text) { return ByteOf(text) == m_busInformation.GetBusAddress(); },
    });
}

void VormoGatewayBase::InitializeDataSet()
{
    VormoDTMBase::InitializeDataSet();
    m_busInformation.SetBusAddress(0);
    GetPersistenceManager().AddPersistentObject(m_busInformation);
}

std::wstring VormoGatewayBase::GetConnectionDescription() const
{
    return Labelled(TagItem, Identity.dtmName) + L"\n";
}

void VormoGatewayBase::DescribeDeviceType(CDeviceType& deviceType) const
{
    deviceType.SetDeviceTypeInformationFromString(L"\nGSD_Revision\n;...");
    deviceType.AddBusCategory(ProfibusProtocol.id, ProfibusProtocol.name, CommunicationType::Required);
    deviceType.AddBusCategory(HartProtocol.id, HartProtocol.name, CommunicationType::Supported);
}

std::wstring VormoGatewayBase::Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring&)
{
    return L"<?xml version='1.0' ?><FDT xmlns:DevId='x-schema:FDTProfibusDeviceTypeIdentSchema.xml'"
           L" xmlns:profibusident='x-schema:FDTProfibusIdentSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'"
           L" xmlns:ident='x-schema:DTMIdentSchema.xml'>"
           L"    <DevId:DeviceIdentifications fdt:busCategory='" +
           std::wstring(ProfibusProtocol.id) +
           L"'>"
           L"         <DevId:DeviceIdentification_DP profibusident:idDTMSupportLevel='specificSupport'>"
           L"             <DevId:IdBusProtocol profibusident:busProtocol='protocol_DP'/>"
           L"             <DevId:IdTypeID profibusident:identNumber='" +
           IdentNumber +
           L"'/>"
           L"         </DevId:DeviceIdentification_DP>"
           L"    </DevId:DeviceIdentifications></FDT>";
}

bool VormoGatewayBase::Callback_SetCommunication()
{
    m_driver.Initialize(shared_from_this());
    m_jobHandler.Start(weak_from_this());
    m_driver.SetAbortTarget(m_jobHandler);
    return true;
}

// The wait at the parent ends first, so that the job that it holds is answered before its child is told.
void VormoGatewayBase::StopCommunication()
{
    m_driver.Terminate();
    VormoDTMBase::StopCommunication();
}

void VormoGatewayBase::Callback_FillParameterDocument(CDTMParameterDocument& document)
{
    document.FillBusInformation(m_busInformation);
}

bool VormoGatewayBase::Callback_SetParameterDocument(CDTMParameterDocument& document)
{
    // Whatever can refuse the document comes before the first change.
    const std::wstring tag = document.GetTagToStore();
    CMasterSlaveBusInfo offered;
    document.FillDocument(offered);
    const std::wstring address = CConversions::to_string(offered.GetBusAddress());

    document.FillDocument(m_busInformation);
    SetTag(tag);
    Log(LogLevel::Trace, In("Callback_SetParameterDocument"),
        Labelled(TagItem, tag) + L", " + Labelled(AddressItem, address) + L".");
    return true;
}

com::Variant VormoGatewayBase::Callback_GetItem(const std::wstring& name)
{
    return VormoDTMBase::Callback_GetItem(name == ViewCommand::ApplyChanges ? ViewCommand::CompleteDataSet : name);
}

std::wstring VormoGatewayBase::GetControlsLayoutXML() const
{
    return WideTextControlXML(1, TagItem) + WideTextControlXML(2, AddressItem) + IdentificationControlsXML(3);
}

void VormoGatewayBase::WriteViewData(CViewDataDocument& document) const
{
    Edits().WriteTo(document, TagItem, Editable::No);
    Edits().WriteTo(document, AddressItem);
    document.AddNumericRangeValidator(0, MaximumStationAddress);
    WriteIdentification(document);
}

} // namespace profibus_head
