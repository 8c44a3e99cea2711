#pragma once

#include "VormoDTMCommon/family/HartFrame.h"
#include "dtmbaselibrary/foundation/FdtEnumerations.h"

// What the scan of a HART channel found: a topology scan, or a scan identification when the request gave a scan mode.
std::wstring CreateScanAnswer(AddressScope scanMode, const std::optional<HartIdentity>& instrument);
