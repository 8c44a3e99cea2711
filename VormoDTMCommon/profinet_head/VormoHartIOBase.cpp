#include "VormoDTMCommon/profinet_head/VormoHartIOBase.h"

#include "dtmbaselibrary/documents/DeviceType.h"

namespace profinet_head {
namespace {

constexpr DeviceIdentity PlainIdentity{
    .className = "VormoHartIOBase",
    .dtmName = L"Vormo Hart Communication DTM",
    .deviceTypeName = L"Vormo Profinet Device",
    .deviceTypeId = L"D1704A3B-C2F5-4A56-B3DC-6F1B07F28354",
    .dataSetFormatId = L"304727B0-3406-4AFD-8A8E-7B996950040F",
    .guiProgId = L"KetlarGUI.ParameterView",
    .navigationLabel = L"Vormo Hart",
    .iniPath = L"C:\\KetlarDTM.ini",
    .logFileName = L"KetlarDTM.log",
};

constexpr DeviceIdentity RedundantIdentity{
    .className = PlainIdentity.className,
    .dtmName = PlainIdentity.dtmName,
    .deviceTypeName = L"Vormo Redundant Profinet Device",
    .deviceTypeId = L"6E42413D-D5C9-4DB8-8FE5-301103CBC444",
    .dataSetFormatId = L"E3D807FD-F328-44FB-A9CC-48605ED0A460",
    .guiProgId = L"OstrinGUI.ParameterView",
    .navigationLabel = PlainIdentity.navigationLabel,
    .iniPath = L"C:\\OstrinDTM.ini",
    .logFileName = L"OstrinDTM.log",
};

constexpr ViewItem PrimaryItem{L"IPAddressPrimary", L"Device IP Address A"};
constexpr ViewItem SecondaryItem{L"IPAddressSecondary", L"Device IP Address B"};
constexpr ViewItem OnlyHeadItem{PrimaryItem.tag, L"Device IP Address"};

constexpr std::uint8_t FirstChannel = 0;

} // namespace

PlainHead::PlainHead() : VormoHartIOBase(PlainIdentity, Heads::One) {}

RedundantHead::RedundantHead() : VormoHartIOBase(RedundantIdentity, Heads::Two) {}

VormoHartIOBase::VormoHartIOBase(const DeviceIdentity& identity, Heads heads)
    : EthernetDTM(identity, CreateHartChannelTable(FirstChannel)), m_heads(heads),
      m_jobHandler(Status(), Notification(), m_driver)
{
    Edits().Add(PrimaryItem, m_primaryAddress);
    Edits().Add(SecondaryItem, m_secondaryAddress);
}

void VormoHartIOBase::InitializeDataSet()
{
    EthernetDTM::InitializeDataSet();
    Persist(m_primaryAddress, L"192.168.15.2");
    if (m_heads == Heads::Two)
        Persist(m_secondaryAddress, L"192.168.15.3");
}

bool VormoHartIOBase::ConfigureDriver()
{
    const std::optional<Ipv4Address> primary = ParseIpv4Address(m_primaryAddress.GetValue());
    const std::optional<Ipv4Address> secondary =
        m_heads == Heads::Two ? ParseIpv4Address(m_secondaryAddress.GetValue()) : std::nullopt;
    if (!primary || (m_heads == Heads::Two && !secondary))
        return false;
    m_driver.SetHeadAddresses(*primary, secondary);
    return EthernetDTM::ConfigureDriver();
}

std::wstring VormoHartIOBase::GetConnectionDescription() const
{
    const std::wstring controller = EthernetDTM::GetConnectionDescription();
    if (m_heads == Heads::One)
        return controller + Labelled(OnlyHeadItem, m_primaryAddress.GetValue()) + L"\n";
    return controller + Labelled(PrimaryItem, m_primaryAddress.GetValue()) + L"\n" +
           Labelled(SecondaryItem, m_secondaryAddress.GetValue()) + L"\n";
}

void VormoHartIOBase::DescribeDeviceType(CDeviceType& deviceType) const
{
    deviceType.AddBusCategory(HartProtocol.id, HartProtocol.name, CommunicationType::Supported);
}

std::wstring VormoHartIOBase::Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring&)
{
    return CreateDeviceIdentification(L"genericSupport");
}

std::wstring VormoHartIOBase::GetConnectionLayoutXML() const
{
    const std::wstring controller = EthernetDTM::GetConnectionLayoutXML();
    if (m_heads == Heads::One)
        return controller + IPAddressControlXML(FirstFreeControlId + 1, OnlyHeadItem);
    return controller + IPAddressControlXML(FirstFreeControlId, PrimaryItem) +
           IPAddressControlXML(FirstFreeControlId + 1, SecondaryItem);
}

std::wstring VormoHartIOBase::GetControlsLayoutXML() const
{
    return GetConnectionLayoutXML() + IdentificationControlsXML(FirstFreeControlId + 2);
}

void VormoHartIOBase::WriteViewData(CViewDataDocument& document) const
{
    EthernetDTM::WriteViewData(document);
    Edits().WriteTo(document, PrimaryItem);
    Edits().WriteTo(document, SecondaryItem);
}

} // namespace profinet_head
