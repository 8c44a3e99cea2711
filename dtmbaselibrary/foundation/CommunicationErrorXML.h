#pragma once

#include "dtmbaselibrary/foundation/FdtEnumerations.h"

// The FDT answer to a request that failed. What is empty of the last three is left out.
std::wstring CreateCommunicationErrorXML(CommunicationError error, const std::wstring& tag,
                                         const std::wstring& errorCode = {}, const std::wstring& descriptor = {},
                                         const std::wstring& rootNamespace = {});
