#pragma once

#include "platform/com/Module.h"

#include <string>

namespace gui {

// Ends with a backslash.
std::wstring ModuleDirectory(HMODULE module = com::ModuleHandle());

// Empty when the value is missing, is no text, or is too long for 255 characters with its terminator.
std::wstring ReadRegistryText(HKEY root, const std::wstring& subKey, const std::wstring& valueName);

} // namespace gui
