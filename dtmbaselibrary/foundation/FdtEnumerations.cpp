/*
 * Translates FDT enumeration values to their schema texts and back by lookup in constant tables,
 * one for each enumeration. The functions hand their table to NameOf or ValueOf, so where both
 * directions exist they share the same rows and can't drift apart. They differ in the answer for
 * something that isn't in the table: four value-to-text functions give the first row's name, the
 * others pass no fallback, and the text-to-value functions name a fallback value. Nothing here has
 * state, so the functions may be called in any order and from any thread.
 */
#include "dtmbaselibrary/foundation/FdtEnumerations.h"

#include "dtmbaselibrary/foundation/NameTable.h"

namespace {

// The first row doubles as the text for a value that isn't listed, and it matches the fallback of
// StringToOperationPhase. Add new phases after it.
constexpr Named<OperationPhase> OperationPhases[] = {
    {OperationPhase::NotSupported, L"notSupported"},
    {OperationPhase::Engineering, L"engineering"},
    {OperationPhase::Commissioning, L"commissioning"},
    {OperationPhase::Runtime, L"runtime"},
    {OperationPhase::Service, L"service"},
};

// observer is the fallback in both directions, so it has to stay first.
constexpr Named<UserLevel> UserLevels[] = {
    {UserLevel::Observer, L"observer"},
    {UserLevel::Operator, L"operator"},
    {UserLevel::Maintenance, L"maintenance"},
    {UserLevel::PlanningEngineer, L"planningEngineer"},
};

// default has to stay first for the same reason. The text validModified leads to the enumerator
// with the stored number 1.
constexpr Named<DataSetState> DataSetStates[] = {
    {DataSetState::Default, L"default"},
    {DataSetState::ValidModified, L"validModified"},
    {DataSetState::InvalidModified, L"invalidModified"},
    {DataSetState::AllDataLoaded, L"allDataLoaded"},
};

// Translated to text only. An unlisted version reads as Fdt 1.2 because that row is first.
constexpr Named<FdtVersion> FdtVersions[] = {
    {FdtVersion::Fdt12, L"Fdt 1.2"},
    {FdtVersion::Fdt121, L"Fdt 1.2.1"},
};

constexpr Named<DeviceDiagnosisOem> IconKinds[] = {
    {DeviceDiagnosisOem::Device, L"device"},
    {DeviceDiagnosisOem::Diagnosis, L"diagnosis"},
    {DeviceDiagnosisOem::Oem, L"oem"},
};

constexpr Named<DocumentClassification> DocumentClassifications[] = {
    {DocumentClassification::Help, L"help"},
    {DocumentClassification::TechnicalDocumentation, L"technicalDocumentation"},
    {DocumentClassification::OrderingInformation, L"orderingInformation"},
    {DocumentClassification::Miscellaneous, L"miscellaneous"},
};

// CommunicationType::Both has no row, so it gives the empty text.
constexpr Named<CommunicationType> CommunicationTypes[] = {
    {CommunicationType::Supported, L"supported"},
    {CommunicationType::Required, L"required"},
};

constexpr Named<SupportLevel> SupportLevels[] = {
    {SupportLevel::Full, L"full"},
    {SupportLevel::Partial, L"partial"},
};

// The enumerators start at 1, so a zero cast to this type finds no row and gives the empty text.
constexpr Named<CommunicationError> CommunicationErrors[] = {
    {CommunicationError::Abort, L"abort"},
    {CommunicationError::NoConnection, L"noConnection"},
    {CommunicationError::InvalidCommunicationReference, L"invalidCommunicationReference"},
    {CommunicationError::NotSupportedFeature, L"notSupportedFeature"},
    {CommunicationError::Busy, L"busy"},
    {CommunicationError::NoParallelServices, L"noParallelServices"},
    {CommunicationError::Timeout, L"timeout"},
    {CommunicationError::NoPendingRequest, L"noPendingRequest"},
    {CommunicationError::DtmSpecific, L"dtmSpecific"},
    {CommunicationError::UnknownError, L"unknownError"},
    {CommunicationError::SequenceTimeExpired, L"sequenceTimeExpired"},
};

// ApplicationId::None has no row and gives the empty text. The texts carry a prefix that the
// enumerators lack: AdjustSetValue becomes fdtAdjustSetValue.
constexpr Named<ApplicationId> ApplicationIds[] = {
    {ApplicationId::AdjustSetValue, L"fdtAdjustSetValue"},
    {ApplicationId::AssetManagement, L"fdtAssetManagement"},
    {ApplicationId::AuditTrail, L"fdtAuditTrail"},
    {ApplicationId::Configuration, L"fdtConfiguration"},
    {ApplicationId::Diagnosis, L"fdtDiagnosis"},
    {ApplicationId::Force, L"fdtForce"},
    {ApplicationId::Management, L"fdtManagement"},
    {ApplicationId::Observe, L"fdtObserve"},
    {ApplicationId::OfflineCompare, L"fdtOfflineCompare"},
    {ApplicationId::OfflineParameterize, L"fdtOfflineParameterize"},
    {ApplicationId::OnlineCompare, L"fdtOnlineCompare"},
    {ApplicationId::OnlineParameterize, L"fdtOnlineParameterize"},
    {ApplicationId::Identify, L"fdtIdentify"},
    {ApplicationId::Calibration, L"fdtCalibration"},
    {ApplicationId::MainOperation, L"fdtMainOperation"},
    {ApplicationId::NetworkManagement, L"fdtNetworkManagement"},
};

// Used from text to value only. AddressScope::None is left out because it stands for a text that
// matches neither row.
constexpr Named<AddressScope> AddressScopes[] = {
    {AddressScope::AllAddresses, L"allAddresses"},
    {AddressScope::OpenGui, L"openGUI"},
};

} // namespace

std::wstring OperationPhaseToString(OperationPhase value)
{
    // A number outside the enumeration that was cast to it comes out as notSupported.
    return NameOf(OperationPhases, value, OperationPhases[0].name);
}

std::wstring UserLevelToString(UserLevel value)
{
    return NameOf(UserLevels, value, UserLevels[0].name);
}

std::wstring DataSetStateToString(DataSetState value)
{
    return NameOf(DataSetStates, value, DataSetStates[0].name);
}

std::wstring FdtVersionToString(FdtVersion value)
{
    return NameOf(FdtVersions, value, FdtVersions[0].name);
}

std::wstring DeviceDiagnosisOemToString(DeviceDiagnosisOem value)
{
    return NameOf(IconKinds, value);
}

std::wstring DocumentClassificationToString(DocumentClassification value)
{
    return NameOf(DocumentClassifications, value);
}

std::wstring CommunicationTypeToString(CommunicationType value)
{
    return NameOf(CommunicationTypes, value);
}

std::wstring SupportLevelToString(SupportLevel value)
{
    return NameOf(SupportLevels, value);
}

std::wstring CommunicationErrorToString(CommunicationError value)
{
    return NameOf(CommunicationErrors, value);
}

std::wstring ApplicationIdToString(ApplicationId value)
{
    return NameOf(ApplicationIds, value);
}

OperationPhase StringToOperationPhase(std::wstring_view text)
{
    // The text notSupported and an unlisted text give the same value, so a caller can't tell them
    // apart.
    return ValueOf(OperationPhases, text, OperationPhase::NotSupported);
}

UserLevel StringToUserLevel(std::wstring_view text)
{
    return ValueOf(UserLevels, text, UserLevel::Observer);
}

DataSetState StringToDataSetState(std::wstring_view text)
{
    return ValueOf(DataSetStates, text, DataSetState::Default);
}

AddressScope StringToAddressScope(std::wstring_view text)
{
    // Here the fallback lies outside the table, so None does tell the caller that the text wasn't
    // recognized.
    return ValueOf(AddressScopes, text, AddressScope::None);
}
