#include "VormoDTMCommon/family/ScanAnswer.h"

#include "dtmbaselibrary/documents/ProtocolIds.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

namespace {

// {0} is the manufacturer id, {1} the device type and {2} the protocol id.

constexpr wchar_t Topology[] =
    L"<?xml version='1.0'?>\n"
    L"<TopologyScan xmlns='x-schema:DTMTopologyScanSchema.xml'"
    L"    xmlns:fdthart='x-schema:FDTHARTCommunicationSchema.xml'"
    L"    xmlns:dtminfo='x-schema:DTMInformationSchema.xml'"
    L"    xmlns:fdthartdevice='x-schema:DTMHARTDeviceSchema.xml'"
    L"    xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>\n"
    L"<fdthartdevice:HARTDevice fdthart:manufacturerId='{0}' fdthart:deviceTypeId='{1}' fdt:subDeviceType=''"
    L" fdthart:shortAddress='0' fdt:tag=''/>\n"
    L"</TopologyScan>";

constexpr wchar_t EmptyTopology[] = L"<?xml version='1.0'?>\n"
                                    L"<TopologyScan xmlns='x-schema:DTMTopologyScanSchema.xml' \n"
                                    L"    xmlns:fdtprofidevice='x-schema:DTMHARTDeviceSchema.xml' \n"
                                    L"    xmlns:dtminfo='x-schema:DTMInformationSchema.xml' \n"
                                    L"    xmlns:fdt='x-schema:FDTDataTypesSchema.xml' >\n"
                                    L"</TopologyScan>";

constexpr wchar_t Identification[] =
    L"<?xml version='1.0' ?>\n"
    L"<FDT xmlns:DevScanId='x-schema:FDTHARTScanIdentSchema.xml' xmlns:hartident='x-schema:FDTHARTIdentSchema.xml'"
    L" xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>\n"
    L"  <DevScanId:ScanIdentifications fdt:busCategory='{2}' resultState='final'>\n"
    L"    <DevScanId:ScanIdentification>\n"
    L"        <DevScanId:IdAddress hartident:shortAddress='0'/>\n"
    L"        <DevScanId:IdBusProtocol hartident:busProtocol='HART'/>\n"
    L"        <DevScanId:IdBusProtocolVersion hartident:universalCommandRevisionLevel='1'/>\n"
    L"        <DevScanId:IdManufacturer hartident:manufacturerIdentificationCode='{0}'/>\n"
    L"        <DevScanId:IdTypeID hartident:deviceTypeID='{1}'/>\n"
    L"        <DevScanId:IdSoftwareRevision hartident:softwareRevision='1'/>\n"
    L"        <DevScanId:IdHardwareRevision hartident:hardwareRevision='1.0'/>\n"
    L"        <DevScanId:IdTag hartident:tag=''/>\n"
    L"        <DevScanId:IdSerialNumber hartident:deviceID=''/>\n"
    L"        <DevScanId:DeviceCommandRevisionLevel hartident:deviceCommandRevisionLevel='0'/>\n"
    L"        <DevScanId:DeviceFlag hartident:deviceFlag='0'/>\n"
    L"        <DevScanId:ManufacturerSpecificExtension hartident:manufacturerSpecificExtension=''/>\n"
    L"    </DevScanId:ScanIdentification>\n"
    L"  </DevScanId:ScanIdentifications>\n"
    L"</FDT>";

constexpr wchar_t EmptyIdentification[] =
    L"<?xml version='1.0' ?><FDT xmlns:DevScanId='x-schema:FDTHARTScanIdentSchema.xml'"
    L" xmlns:hartident='x-schema:FDTHARTIdentSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
    L"  <DevScanId:ScanIdentifications fdt:busCategory='{2}' resultState='final'>"
    L"        <!-- Empty ScanIdentification elements. It means: no device to add as a child. -->"
    L"   </DevScanId:ScanIdentifications></FDT>";

} // namespace

std::wstring CreateScanAnswer(AddressScope scanMode, const std::optional<HartIdentity>& instrument)
{
    std::wstring text = instrument ? Identification : EmptyIdentification;
    if (scanMode == AddressScope::None)
        text = instrument ? Topology : EmptyTopology;
    if (instrument) {
        text = CStringUtilities::ReplaceFirst(text, L"{0}", CConversions::to_string(instrument->manufacturerId));
        text = CStringUtilities::ReplaceFirst(text, L"{1}", CConversions::to_string(instrument->deviceType));
    }
    return CStringUtilities::ReplaceFirst(text, L"{2}", ProtocolId::Hart);
}
