#pragma once

#include "dtmbaselibrary/documents/ProtocolIds.h"

// What tells one DTM of the family from the others.
struct DeviceIdentity {
    const char* className; // as log records and error locations name the device
    const wchar_t* dtmName;
    const wchar_t* deviceTypeName;
    const wchar_t* deviceTypeId;
    const wchar_t* dataSetFormatId;
    const wchar_t* guiProgId;
    const wchar_t* navigationLabel;
    const wchar_t* iniPath;
    const wchar_t* logFileName;
};

struct Protocol {
    const wchar_t* id;
    const wchar_t* name;
};

inline constexpr Protocol HartProtocol{ProtocolId::Hart, L"HART"};
inline constexpr Protocol ProfibusProtocol{ProtocolId::ProfibusDpv1, L"Profibus DP/V1"};

inline constexpr wchar_t FamilyVendor[] = L"TIREL S.A.";
inline constexpr wchar_t FamilyVersion[] = L"1.2.2.0";
inline constexpr wchar_t FamilyDate[] = L"2026-09-02";
