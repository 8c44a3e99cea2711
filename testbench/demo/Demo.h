#pragma once

#include <string>

// Each uses the registered DLLs as an engineer would, says what it does, and throws when a step fails.
namespace testbench::demo {

void ReadBehindProfinetHead();
void ReadBehindProfibusHead();

// Until the user closes the page. The DTM is named as its DLL is.
void ShowPage(const std::string& dtmName);

} // namespace testbench::demo
