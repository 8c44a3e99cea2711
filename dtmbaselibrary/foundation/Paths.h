#pragma once

#include <windows.h>

#include <string>

// Also true for a directory.
bool FileExists(const std::wstring& path);

std::wstring CombineFilePath(const std::wstring& directory, const std::wstring& name);
std::wstring CombineUrl(const std::wstring& base, const std::wstring& name);

// Ends with a backslash.
std::wstring GetModuleDirectory(HMODULE module);
