#pragma once

#include <string>

// Runs a Windows program to its end and returns its exit code.
unsigned long RunProgram(std::wstring commandLine);
