#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The enumerations of the FDT schemas and their texts.

enum class OperationPhase { NotSupported, Engineering, Commissioning, Runtime, Service };
enum class UserLevel { Observer, Operator, Maintenance, PlanningEngineer };
// Stored in data sets by number.
enum class DataSetState : std::uint32_t { Default = 0, ValidModified = 1, InvalidModified = 2, AllDataLoaded = 3 };
enum class FdtVersion { Fdt12, Fdt121 };
enum class DeviceDiagnosisOem { Device, Diagnosis, Oem };
enum class DocumentClassification { Help, TechnicalDocumentation, OrderingInformation, Miscellaneous };
enum class CommunicationType { Supported, Required, Both };
enum class SupportLevel { Full, Partial };
enum class AddressScope { None, AllAddresses, OpenGui };

enum class CommunicationError {
    Abort = 1,
    NoConnection,
    InvalidCommunicationReference,
    NotSupportedFeature,
    Busy,
    NoParallelServices,
    Timeout,
    NoPendingRequest,
    DtmSpecific,
    UnknownError,
    SequenceTimeExpired,
};

enum class ApplicationId {
    None,
    AdjustSetValue,
    AssetManagement,
    AuditTrail,
    Configuration,
    Diagnosis,
    Force,
    Management,
    Observe,
    OfflineCompare,
    OfflineParameterize,
    OnlineCompare,
    OnlineParameterize,
    Identify,
    Calibration,
    MainOperation,
    NetworkManagement,
};

// A value that is not listed reads as the first one.
std::wstring OperationPhaseToString(OperationPhase value);
std::wstring UserLevelToString(UserLevel value);
std::wstring DataSetStateToString(DataSetState value);
std::wstring FdtVersionToString(FdtVersion value);

// A value that is not listed gives the empty text.
std::wstring DeviceDiagnosisOemToString(DeviceDiagnosisOem value);
std::wstring DocumentClassificationToString(DocumentClassification value);
std::wstring CommunicationTypeToString(CommunicationType value);
std::wstring SupportLevelToString(SupportLevel value);
std::wstring CommunicationErrorToString(CommunicationError value);
std::wstring ApplicationIdToString(ApplicationId value);

// A text that is not listed gives the first value.
OperationPhase StringToOperationPhase(std::wstring_view text);
DataSetState StringToDataSetState(std::wstring_view text);
UserLevel StringToUserLevel(std::wstring_view text);
AddressScope StringToAddressScope(std::wstring_view text);
