#pragma once

#include "dtmbaselibrary/documents/BusInformation.h"

// The BusInformationFactory for all protocols of the library.
std::unique_ptr<CBusInformation> CreateBusInformation(const std::wstring& busCategory);
