#include "VormoDTMCommon/profibus_master/VormoMasterBase.h"

#include "dtmbaselibrary/documents/DeviceType.h"

namespace profibus_master {
namespace {

constexpr DeviceIdentity Identity{
    .className = "VormoMasterBase",
    .dtmName = L"Vormo PROFIBUS Communication DTM",
    .deviceTypeName = L"Vormo PROFIBUS Master",
    .deviceTypeId = L"451FB919-655D-48FC-BAD7-4C726A3EF296",
    .dataSetFormatId = L"5F0D1AC7-E803-4B79-9FC6-2AB8CAA3B4B8",
    .guiProgId = L"BrunmakGUI.ParameterView",
    .navigationLabel = L"Vormo PROFIBUS",
    .iniPath = L"C:\\BrunmakDTM.ini",
    .logFileName = L"BrunmakDTM.log",
};

} // namespace

VormoMasterBase::VormoMasterBase(IClock& clock)
    : EthernetDTM(Identity, CreateProfibusChannelTable()), m_driver(clock), m_jobHandler(Status(), m_driver)
{}

void VormoMasterBase::DescribeDeviceType(CDeviceType& deviceType) const
{
    deviceType.AddBusCategory(ProfibusProtocol.id, ProfibusProtocol.name, CommunicationType::Supported);
}

std::wstring VormoMasterBase::Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring&)
{
    return CreateDeviceIdentification(L"specificSupport");
}

std::wstring VormoMasterBase::GetControlsLayoutXML() const
{
    return GetConnectionLayoutXML() + IdentificationControlsXML(FirstFreeControlId);
}

} // namespace profibus_master
